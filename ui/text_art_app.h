// The application object: starts the main window and ends the program with it.
#pragma once

#include "win_app.h"

/// The program's single application object.
class CTextArtApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  /// Font-file errors show their own text with the stop icon; the rest as the framework does.
  ExceptionReport DescribeException(const std::exception& error) const override;
};
