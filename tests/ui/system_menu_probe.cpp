// A hook DLL that the window test driver has Wine load into the program, to read the main
// window's system menu: a menu handle cannot be read from another process.
//
// On the registered message "TilemoSystemMenuProbe", posted to the main window, it writes the
// items of that window's system menu to system-menu.txt in the program's current folder, one
// line each in UTF-16: "-" for a separator, otherwise the command id in hexadecimal, a tab and
// the item text.
#include <windows.h>

#include <cstdio>
#include <string>

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeSystemMenu(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT probe = RegisterWindowMessageW(L"TilemoSystemMenuProbe");
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == probe) {
    std::wstring lines;
    HMENU menu = GetSystemMenu(msg->hwnd, FALSE);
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
    lines += L"end\n";
    HANDLE file = CreateFileW(L"system-menu.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, lines.data(), static_cast<DWORD>(lines.size() * sizeof(wchar_t)), &written, nullptr);
      CloseHandle(file);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
