// Drives a running TilemoMaker.exe from another process, the way a person would: real keys and
// mouse clicks through the input queue, texts read back from the controls, the clipboard and
// the program's message boxes.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tilemo::uitest {

using namespace std::chrono_literals;

/// Generous, because a noisy 2-core machine running Wine can stall for seconds.
inline constexpr std::chrono::milliseconds kPatience = 30s;

/// Polls `condition` until it holds or `timeout` passes; returns its last value.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kPatience);

/// A Unix path as Wine sees it (drive Z: is the root); other paths are returned unchanged.
std::wstring ToWindowsPath(const std::string& path);

/// The value of an environment variable, or the empty string.
std::string Environment(const char* name);

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);

/// One child window (control) as read from outside its process.
struct ChildInfo {
  HWND window;
  int id;
  std::wstring className;
  std::wstring text;
  LONG style;
};
std::vector<ChildInfo> Children(HWND window);

/// Visible dialogs (#32770) owned by `owner`.
std::vector<HWND> OwnedDialogs(HWND owner);

/// Which of the system icons a message box shows, judged from its pixels on the screen.
enum class BoxIcon { None, Stop, Exclamation, Information, Question };
const char* ToString(BoxIcon icon);

/// What a person reads in a message box.
struct MessageBoxInfo {
  std::wstring caption;
  std::wstring text;
  BoxIcon icon = BoxIcon::None;
  std::vector<std::wstring> buttons;
};
MessageBoxInfo ReadMessageBox(HWND box);

/// The clipboard's Unicode text, read inside Wine (the X clipboard would turn CR LF into LF).
std::wstring ClipboardText();
/// Puts `text` on the clipboard, so a later copy can be told from an old one.
void SetClipboardText(const std::wstring& text);

/// Key presses through the input queue of the foreground window.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});

/// Saves what the screen shows of `window` as a 24-bit BMP file.
bool SaveWindowBitmap(HWND window, const std::wstring& path);

/// One run of the program, started in a working folder and ended when the object goes.
class AppDriver {
 public:
  AppDriver(const std::wstring& exePath, const std::wstring& workDir);
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  bool Started() const { return main_ != nullptr; }
  HWND Main() const { return main_; }
  HANDLE Process() const { return process_.hProcess; }
  DWORD ThreadId() const { return threadId_; }

  HWND Control(int id) const;
  std::wstring Text(int id) const;
  void SetText(int id, const std::wstring& text);

  /// The control that has the keyboard focus in the program's thread.
  HWND Focus() const;
  /// Brings `window` (the main window by default) to the front, then presses the key.
  void Press(WORD key, std::initializer_list<WORD> modifiers = {}, HWND window = nullptr);
  /// Clicks control `id` with the mouse, in its middle.
  void ClickControl(int id);

  /// Selection of an edit control as (start, end).
  std::pair<int, int> Selection(int id) const;
  void Select(int id, int start, int end);

  std::vector<std::wstring> FontEntries() const;
  int FontSelection() const;
  void SelectFont(const std::wstring& name);
  void SelectNoFont();

  /// The items of the main window's system menu: "-" for a separator, else id, tab, text.
  std::vector<std::wstring> SystemMenu() const;
  /// Figures the program reports about itself: "gdi" (GDI objects), "windows" and "fds"
  /// (Unix file descriptors).
  std::map<std::wstring, unsigned long> ResourceFigures() const;
  /// The system's wait cursor as the program has it (each process has its own handle).
  HCURSOR WaitCursor() const;

  /// True when the program's thread answers a sent message within the time-out; being
  /// answered also means every message handler that was running has returned.
  bool Responsive(std::chrono::milliseconds timeout = kPatience) const;

  /// The message box or dialog owned by the main window, waiting for it to appear.
  HWND WaitForOwnedDialog(std::chrono::milliseconds timeout = kPatience) const;
  bool WaitForNoOwnedDialog(std::chrono::milliseconds timeout = kPatience) const;

  /// True once the process has ended.
  bool WaitForExit(std::chrono::milliseconds timeout = kPatience) const;
  bool Running() const;

 private:
  // Has program_probe.dll loaded into the program, posts it `message` and returns the lines
  // it writes to `fileName` in the working folder.
  std::vector<std::wstring> Probe(const wchar_t* message, const wchar_t* fileName) const;

  std::wstring workDir_;
  PROCESS_INFORMATION process_{};
  DWORD threadId_ = 0;
  HWND main_ = nullptr;
};

}  // namespace tilemo::uitest
