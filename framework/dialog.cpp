#include "dialog.h"

void DDX_Control(CDataExchange& dx, int id, CWnd& control) {
  if (control.GetSafeHwnd() == nullptr) control.Attach(GetDlgItem(dx.dialog(), id));
}

CDialog::CDialog(UINT templateId, HWND owner) : templateId_(templateId), owner_(owner) {}

CDialog::~CDialog() {
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
  const HINSTANCE instance = CWinApp::Current() != nullptr ? CWinApp::Current()->GetInstance()
                                                           : GetModuleHandleW(nullptr);
  // The owner goes out of reach first, as the dialog manager's own modal dialogs do, so no
  // click reaches it between the dialog's creation and its loop.
  const bool ownerWasEnabled = owner_ != nullptr && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, FALSE);
  ended_ = false;
  result_ = IDCANCEL;
  const HWND hwnd = CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId_), owner_, DialogProc,
                                       reinterpret_cast<LPARAM>(this));
  if (hwnd == nullptr) {
    if (ownerWasEnabled) EnableWindow(owner_, TRUE);
    return -1;
  }
  // A template without WS_VISIBLE is shown here, after WM_INITDIALOG has placed it.
  if (!IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);

  MSG msg;
  while (!ended_ && IsWindow(hwnd)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outermost loop; hand it back and end this dialog.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (PreviewMessage(msg)) continue;
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  // The owner is enabled again before the dialog goes, so that Windows hands the activation
  // back to it rather than to some other program's window.
  if (ownerWasEnabled) EnableWindow(owner_, TRUE);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  m_hWnd = nullptr;
  return result_;
}

bool CDialog::PreviewMessage(MSG& msg) {
  BOOL consumed = FALSE;
  // A key that ran a command is used up even when the command failed.
  if (!RunCommand([&] { consumed = PreTranslateMessage(&msg); })) return true;
  return consumed != FALSE;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  // Wakes the loop if the dialog is ended from outside a message it is handling.
  PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange&) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(m_hWnd, saveAndValidate != FALSE);
  DoDataExchange(dx);
  return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::DispatchMessageMap(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void CDialog::CenterWindow() {
  RECT window;
  GetWindowRect(m_hWnd, &window);
  const HWND owner = GetWindow(m_hWnd, GW_OWNER);
  const HMONITOR monitor = MonitorFromWindow(owner != nullptr ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  const RECT work = info.rcWork;
  RECT around = work;
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  LONG x = around.left + (around.right - around.left - width) / 2;
  LONG y = around.top + (around.bottom - around.top - height) / 2;
  // Over an owner near the screen's edge the dialog stays wholly inside the work area.
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* dialog = nullptr;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->m_hWnd = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
  } else {
    dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Messages before WM_INITDIALOG (WM_SETFONT and the like) get the default handling.
  if (dialog == nullptr) return FALSE;
  return dialog->HandleMessage(message, wParam, lParam);
}

// A dialog procedure answers most messages through DWLP_MSGRESULT; these few return their
// answer directly (documented under DialogProc).
static bool ReturnsDirectly(UINT message) {
  switch (message) {
    case WM_CHARTOITEM: case WM_COMPAREITEM: case WM_CTLCOLORBTN: case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG: case WM_QUERYDRAGICON: case WM_VKEYTOITEM:
      return true;
    default:
      return false;
  }
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The templates sit at 0, 0 with no centring style: placing them is the framework's job.
    CenterWindow();
    BOOL setFocus = TRUE;
    RunCommand([&] { setFocus = OnInitDialog(); });
    return setFocus;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
    return FALSE;
  }

  LRESULT result = 0;
  bool handled = false;
  // Handlers nest (a message box inside a command paints the dialog), so each message keeps
  // its own request for default handling.
  const bool outerDefault = defaultRequested_;
  defaultRequested_ = false;
  // A handler that threw counts as handled: the command is over and its error was shown.
  if (!RunCommand([&] { handled = DispatchMessageMap(message, wParam, lParam, result); })) handled = true;
  if (!handled && message == WM_COMMAND) {
    if (LOWORD(wParam) == IDOK) {
      RunCommand([&] { OnOK(); });
      handled = true;
    } else if (LOWORD(wParam) == IDCANCEL) {
      RunCommand([&] { OnCancel(); });
      handled = true;
    }
  }
  const bool wantsDefault = defaultRequested_;
  defaultRequested_ = outerDefault;
  if (!handled || wantsDefault) return FALSE;
  if (ReturnsDirectly(message)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}
