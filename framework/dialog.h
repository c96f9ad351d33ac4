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

/// What each window message a message map may name hands its handler, and how its answer is
/// made. A message without a specialization cannot be named in a map; a handler whose signature
/// is not the one its message calls for does not compile.
template <UINT Message>
struct MessageTraits;

/// A message whose handler needs none of its parameters and answers 0.
struct NoParameters {
  template <class Dialog> using Handler = void (Dialog::*)();
  template <class Dialog>
  static LRESULT Call(Dialog& dialog, Handler<Dialog> handler, WPARAM, LPARAM) {
    (dialog.*handler)();
    return 0;
  }
};

/// WM_COMMAND: a control notification; the map row names the control and the code.
template <>
struct MessageTraits<WM_COMMAND> : NoParameters {};

/// WM_PAINT: the handler paints, or asks for the default.
template <>
struct MessageTraits<WM_PAINT> : NoParameters {};

/// WM_QUERYDRAGICON: answered with the icon to drag.
template <>
struct MessageTraits<WM_QUERYDRAGICON> {
  template <class Dialog> using Handler = HICON (Dialog::*)();
  template <class Dialog>
  static LRESULT Call(Dialog& dialog, Handler<Dialog> handler, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((dialog.*handler)());
  }
};

/// WM_HELP: the F1 request with its HELPINFO; TRUE when handled.
template <>
struct MessageTraits<WM_HELP> {
  template <class Dialog> using Handler = BOOL (Dialog::*)(HELPINFO*);
  template <class Dialog>
  static LRESULT Call(Dialog& dialog, Handler<Dialog> handler, WPARAM, LPARAM lParam) {
    return (dialog.*handler)(reinterpret_cast<HELPINFO*>(lParam));
  }
};

/// WM_SYSCOMMAND: the command id (its low four bits are the system's) and the mouse position.
template <>
struct MessageTraits<WM_SYSCOMMAND> {
  template <class Dialog> using Handler = void (Dialog::*)(UINT, LPARAM);
  template <class Dialog>
  static LRESULT Call(Dialog& dialog, Handler<Dialog> handler, WPARAM wParam, LPARAM lParam) {
    (dialog.*handler)(static_cast<UINT>(wParam), lParam);
    return 0;
  }
};

/// WM_DPICHANGED: the window's new dots per inch and the size the system suggests for it.
template <>
struct MessageTraits<WM_DPICHANGED> {
  template <class Dialog> using Handler = void (Dialog::*)(UINT, const RECT*);
  template <class Dialog>
  static LRESULT Call(Dialog& dialog, Handler<Dialog> handler, WPARAM wParam, LPARAM lParam) {
    (dialog.*handler)(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
};

/// Names a window message in a message map row: Message<WM_PAINT>.
template <UINT Value>
struct MessageName {};
template <UINT Value>
inline constexpr MessageName<Value> Message{};

/// The member function types a message map of Dialog can hold, one for each signature above.
template <class Dialog>
using MessageHandler = std::variant<void (Dialog::*)(), HICON (Dialog::*)(), BOOL (Dialog::*)(HELPINFO*),
                                    void (Dialog::*)(UINT, LPARAM), void (Dialog::*)(UINT, const RECT*)>;

/// One row of a message map: a window message, or a WM_COMMAND from a control with a
/// notification code, and the member function that handles it. The row is made from the
/// message's name, so the handler must have that message's signature.
template <class Dialog>
struct MessageMapEntry {
  /// A row for the named message; id and code pick a WM_COMMAND (0 for other messages).
  template <UINT Value>
  constexpr MessageMapEntry(MessageName<Value>, UINT id, UINT code,
                            typename MessageTraits<Value>::template Handler<Dialog> member)
      : message(Value), controlId(id), notification(code), handler(member), call(&CallHandler<Value>) {}

  UINT message;          ///< the window message; WM_COMMAND for control notifications
  UINT controlId;        ///< the control id of a WM_COMMAND row; 0 for other messages
  UINT notification;     ///< the notification code of a WM_COMMAND row; 0 for other messages
  MessageHandler<Dialog> handler;  ///< the member function to call
  /// Cracks the message's parameters for the handler and makes its answer.
  LRESULT (*call)(Dialog& dialog, const MessageHandler<Dialog>& handler, WPARAM wParam, LPARAM lParam);

 private:
  template <UINT Value>
  static LRESULT CallHandler(Dialog& dialog, const MessageHandler<Dialog>& handler, WPARAM wParam,
                             LPARAM lParam) {
    using Handler = typename MessageTraits<Value>::template Handler<Dialog>;
    return MessageTraits<Value>::Call(dialog, std::get<Handler>(handler), wParam, lParam);
  }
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
    result = entry.call(dialog, entry.handler, wParam, lParam);
    return true;
  }
  return false;
}
