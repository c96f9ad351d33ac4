#include "win_app.h"

#include <new>

namespace {
CWinApp* theApplication = nullptr;
}

CWinApp::CWinApp() { theApplication = this; }

CWinApp::~CWinApp() {
  if (theApplication == this) theApplication = nullptr;
}

CWinApp* CWinApp::Current() { return theApplication; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  const int code = ExitInstance();
  return code != 0 ? code : static_cast<int>(msg.wParam);
}

int CWinApp::ExitInstance() { return 0; }

ExceptionReport CWinApp::DescribeException(const std::exception& error) const {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    return {L"Out of memory.", MB_ICONEXCLAMATION};
  }
  const char* what = error.what();
  const int size = MultiByteToWideChar(CP_ACP, 0, what, -1, nullptr, 0);
  std::wstring text(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, what, -1, text.data(), size);
  if (!text.empty()) text.pop_back();  // the terminator counted by -1
  return {text, MB_ICONSTOP};
}

void CWinApp::ReportException(const std::exception& error) const {
  ExceptionReport report;
  try {
    report = DescribeException(error);
  } catch (const std::bad_alloc&) {
    report = {L"Out of memory.", MB_ICONEXCLAMATION};
  }
  // Wine leaves the focus on the owner dialog itself, not on its control, when the box
  // closes; Enter would then press nothing. Putting it back keeps the keyboard where it was.
  const HWND focus = GetFocus();
  const HWND owner = mainWindow_ != nullptr ? mainWindow_->GetSafeHwnd() : nullptr;
  MessageBoxW(owner, report.text.c_str(), ProgramTitle().c_str(), MB_OK | report.icon);
  if (focus != nullptr && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
}

std::wstring ProgramTitle() {
  // MAX_PATH is enough for the name part; a longer path is truncated, never overrun.
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot != 0) name.erase(dot);
  return name;
}

// The program's entry point (-municode): the application object was built by static
// construction before this runs.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  CWinApp* app = CWinApp::Current();
  if (app == nullptr) return 1;
  app->SetInstance(instance);
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
