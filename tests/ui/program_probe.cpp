// A hook DLL that the window test driver has Wine load into the program, to look at what
// cannot be read from another process: the main window's system menu (a menu handle belongs
// to its process) and the program's own resource figures (Wine implements neither GetGuiResources
// nor a process's handle count).
//
// On a registered message posted to the main window it writes a file into the program's
// current folder, in UTF-16, one item a line, the last line "end":
// - "TilemoSystemMenuProbe" -> system-menu.txt: "-" for a separator, else the command id in
//   hexadecimal, a tab and the item text;
// - "TilemoResourceProbe" -> resources.txt: "gdi N" (live GDI objects), "windows N" (windows of
//   the thread), "fds N" (open Unix file descriptors, which Wine's kernel handles to files and
//   other objects come with);
// - "TilemoCursorProbe" -> cursor.txt: "wait N", the handle of the system's wait cursor as the
//   program has it, in decimal (a cursor handle is valid in every process, but each process
//   loads the system cursors under handles of its own).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void WriteLines(const wchar_t* name, std::wstring lines) {
  lines += L"end\n";
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, lines.data(), static_cast<DWORD>(lines.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
}

std::wstring SystemMenuLines(HWND window) {
  std::wstring lines;
  HMENU menu = GetSystemMenu(window, FALSE);
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 255;
    if (!GetMenuItemInfoW(menu, i, TRUE, &item)) continue;
    if (item.fType & MFT_SEPARATOR) {
      lines += L"-\n";
    } else {
      wchar_t id[16];
      swprintf(id, 16, L"%x", item.wID);
      lines += std::wstring(id) + L"\t" + text + L"\n";
    }
  }
  return lines;
}

// Wine keeps its GDI objects in a table that the process environment block points to
// (GdiSharedHandleTable, offset 0xF8 on x64), with 24-byte entries whose byte at offset 14
// holds the object type, zero for a free entry.
unsigned CountGdiObjects() {
  const auto* teb = reinterpret_cast<const unsigned char*>(static_cast<void*>(NtCurrentTeb()));
  const auto* peb = *reinterpret_cast<const unsigned char* const*>(teb + 0x60);
  const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + 0xF8);
  if (!table) return 0;
  constexpr size_t kEntrySize = 24, kTypeOffset = 14, kEntries = 0x10000;
  unsigned count = 0;
  for (size_t i = 0; i < kEntries; ++i) {
    if (table[i * kEntrySize + kTypeOffset] != 0) ++count;
  }
  return count;
}

unsigned CountThreadWindows() {
  unsigned count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto* n = reinterpret_cast<unsigned*>(param);
        ++*n;
        EnumChildWindows(
            window, [](HWND, LPARAM p) -> BOOL { ++*reinterpret_cast<unsigned*>(p); return TRUE; }, param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// Through Wine's drive Z:, /proc/self is the program's own Unix process.
unsigned CountUnixFileDescriptors() {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\self\\fd\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  unsigned count = 0;
  do {
    if (found.cFileName[0] != L'.') ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

std::wstring ResourceLines() {
  wchar_t text[200];
  swprintf(text, 200, L"gdi %u\nwindows %u\nfds %u\n", CountGdiObjects(), CountThreadWindows(),
           CountUnixFileDescriptors());
  return text;
}

std::wstring CursorLines() {
  wchar_t text[64];
  swprintf(text, 64, L"wait %llu\n",
           static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(LoadCursorW(nullptr, IDC_WAIT))));
  return text;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeProgram(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT menuProbe = RegisterWindowMessageW(L"TilemoSystemMenuProbe");
  static const UINT resourceProbe = RegisterWindowMessageW(L"TilemoResourceProbe");
  static const UINT cursorProbe = RegisterWindowMessageW(L"TilemoCursorProbe");
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    if (msg->message == menuProbe) WriteLines(L"system-menu.txt", SystemMenuLines(msg->hwnd));
    if (msg->message == resourceProbe) WriteLines(L"resources.txt", ResourceLines());
    if (msg->message == cursorProbe) WriteLines(L"cursor.txt", CursorLines());
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
