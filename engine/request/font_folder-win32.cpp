// The prefix comes from the executable's own string table, found through the module handle;
// the engine needs nothing from the user interface code for it.
#include <windows.h>

#include "request/font_folder.h"
#include "text/cp932_wide.h"

namespace tilemo {

namespace {

// String resources live in blocks of 16; the block of string n is resource n / 16 + 1.
bool ModuleHasStringBlock(HMODULE module, unsigned id) {
  return FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6) /* RT_STRING */) != nullptr;
}

}  // namespace

std::string FontFolderPrefix() {
  const HMODULE module = GetModuleHandleW(nullptr);
  if (!ModuleHasStringBlock(module, kIdsFontDir)) return kDefaultFontDir;
  // With a buffer length of 0, LoadStringW hands back a pointer to the resource text itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, kIdsFontDir, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0 || text == nullptr) return std::string();
  return WideToCp932(std::wstring(text, static_cast<std::size_t>(length)));
}

}  // namespace tilemo
