// The application object and the program's start: wWinMain finds the one static application
// object, runs its InitInstance, and ends the program when that returns FALSE.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "controls.h"

/// How an exception that escaped a command is shown: the box text and its MB_ICON* flag.
struct ExceptionReport {
  std::wstring text;
  UINT icon = MB_ICONSTOP;
};

/// Base of the program's single application object.
class CWinApp {
 public:
  /// Registers this object as the program's application; exactly one may exist.
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  /// The program's application object, or nullptr before it is constructed.
  static CWinApp* Current();

  /// Start-up work; returning FALSE ends the program without a message loop.
  virtual BOOL InitInstance();
  /// The message loop for programs whose InitInstance returns TRUE; returns the exit code.
  virtual int Run();
  /// Called when the program ends; returns the exit code.
  virtual int ExitInstance();

  /// Turns an exception that escaped a command into the text and icon of its message box.
  /// Knows std::bad_alloc; everything else shows what() read in the ANSI code page.
  virtual ExceptionReport DescribeException(const std::exception& error) const;
  /// Shows an exception that escaped a command in a message box owned by the main window.
  void ReportException(const std::exception& error) const;

  HINSTANCE GetInstance() const { return instance_; }
  void SetInstance(HINSTANCE instance) { instance_ = instance; }
  /// The window that owns the framework's message boxes (the main dialog while it runs).
  CWnd* GetMainWnd() const { return mainWindow_; }
  void SetMainWnd(CWnd* window) { mainWindow_ = window; }

 private:
  HINSTANCE instance_ = nullptr;
  CWnd* mainWindow_ = nullptr;
};

/// The program file's name without folder and extension: the title of the framework's boxes.
std::wstring ProgramTitle();
