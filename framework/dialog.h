// A modal dialog from a dialog template, with data exchange and a message map.
//
// The modal loop is our own, around a modeless dialog, so that PreTranslateMessage sees every
// keystroke before the dialog manager (IsDialogMessage) turns it into focus moves and button
// presses. The owner is disabled while the loop runs, so a nested dialog (an About box opened
// from a command) keeps the owner out of reach, and only the innermost loop translates keys.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <type_traits>
#include <variant>

#include "controls.h"
#include "win_app.h"

/// Direction of one data exchange between a dialog and its members.
class CDataExchange {
 public:
  CDataExchange(HWND dialog, bool saveAndValidate) : dialog_(dialog), saveAndValidate_(saveAndValidate) {}
  HWND dialog() const { return dialog_; }
  /// true when control contents go to members; false when the dialog is being set up.
  bool saveAndValidate() const { return saveAndValidate_; }

 private:
  HWND dialog_;
  bool saveAndValidate_;
};

/// Binds a control member to the dialog's control with the given id.
void DDX_Control(CDataExchange& dx, int id, CWnd& control);

/// The handler kinds a message map can bind, each with its typed parameters:
/// - void OnX(): a control notification, or a message whose parameters are not needed;
/// - HICON OnX(): a message answered with an icon (WM_QUERYDRAGICON);
/// - BOOL OnX(HELPINFO*): WM_HELP, the F1 request, with its HELPINFO;
/// - void OnX(UINT id, LPARAM position): WM_SYSCOMMAND.
template <class Dialog>
using MessageHandler = std::variant<void (Dialog::*)(), HICON (Dialog::*)(), BOOL (Dialog::*)(HELPINFO*),
                                    void (Dialog::*)(UINT, LPARAM)>;

/// One row of a message map: a window message, or a WM_COMMAND from a control with a
/// notification code, and the member function that handles it.
template <class Dialog>
struct MessageMapEntry {
  UINT message;          ///< the window message; WM_COMMAND for control notifications
  UINT controlId;        ///< the control id of a WM_COMMAND row; 0 for other messages
  UINT notification;     ///< the notification code of a WM_COMMAND row; 0 for other messages
  MessageHandler<Dialog> handler;  ///< the member function to call
};

/// Base of every dialog: a template id, a modal loop and a message map walker.
class CDialog : public CWnd {
 public:
  /// templateId names the dialog template; owner is disabled while the dialog runs.
  explicit CDialog(UINT templateId, HWND owner = nullptr);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  /// Shows the dialog and runs its modal loop until EndDialog; returns the EndDialog result,
  /// or -1 when the dialog could not be created.
  INT_PTR DoModal();
  /// Ends the modal loop with the given result once the current message is handled.
  void EndDialog(int result);

  /// Looks at a message before the dialog manager; TRUE consumes it.
  virtual BOOL PreTranslateMessage(MSG* msg);

 protected:
  /// Runs data exchange to bind the controls; TRUE lets the dialog manager set the focus.
  virtual BOOL OnInitDialog();
  /// Binds and exchanges the dialog's control members; nothing in the base.
  virtual void DoDataExchange(CDataExchange& dx);
  /// Runs DoDataExchange in the given direction.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  /// The default button and Enter: end with IDOK.
  virtual void OnOK();
  /// Esc and the close box: end with IDCANCEL.
  virtual void OnCancel();

  /// Hands the current message on to the dialog manager's default handling once the handler
  /// returns (for handlers that do their own work only in some cases).
  void Default() { defaultRequested_ = true; }

  /// Each dialog's message map: a dialog overrides this with a static constexpr table and one
  /// call of WalkMessageMap. Returns true when a row handled the message.
  virtual bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  /// Finds the row for a message and calls its handler with typed parameters.
  template <class Dialog, std::size_t N>
  static bool WalkMessageMap(Dialog& dialog, const MessageMapEntry<Dialog> (&map)[N], UINT message,
                             WPARAM wParam, LPARAM lParam, LRESULT& result);

  /// Runs one command; an exception that escapes it is reported by the application object and
  /// the command counts as handled, so the window stays open. Returns false when one escaped.
  template <class Command>
  static bool RunCommand(Command&& command);

  /// Centres the window over its owner, or in the work area of its monitor when it has none.
  void CenterWindow();

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool PreviewMessage(MSG& msg);

  UINT templateId_;
  HWND owner_;
  bool ended_ = false;
  INT_PTR result_ = IDCANCEL;
  bool defaultRequested_ = false;
};

template <class Command>
bool CDialog::RunCommand(Command&& command) {
  try {
    command();
    return true;
  } catch (const std::exception& error) {
    if (CWinApp* app = CWinApp::Current()) app->ReportException(error);
    return false;
  }
}

template <class Dialog, std::size_t N>
bool CDialog::WalkMessageMap(Dialog& dialog, const MessageMapEntry<Dialog> (&map)[N], UINT message,
                             WPARAM wParam, LPARAM lParam, LRESULT& result) {
  for (const MessageMapEntry<Dialog>& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND &&
        (entry.controlId != LOWORD(wParam) || entry.notification != HIWORD(wParam))) {
      continue;
    }
    std::visit(
        [&](auto handler) {
          using Handler = decltype(handler);
          if constexpr (std::is_same_v<Handler, void (Dialog::*)()>) {
            (dialog.*handler)();
            result = 0;
          } else if constexpr (std::is_same_v<Handler, HICON (Dialog::*)()>) {
            result = reinterpret_cast<LRESULT>((dialog.*handler)());
          } else if constexpr (std::is_same_v<Handler, BOOL (Dialog::*)(HELPINFO*)>) {
            result = (dialog.*handler)(reinterpret_cast<HELPINFO*>(lParam));
          } else {
            (dialog.*handler)(static_cast<UINT>(wParam), lParam);
            result = 0;
          }
        },
        entry.handler);
    return true;
  }
  return false;
}
