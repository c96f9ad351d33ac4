// What the engine itself makes of a request, for the command-line tests to compare with:
//   cli_engine_art (--name NAME | --path PATH) FOREGROUND BACKGROUND TEXT
// The three texts are code page 932 bytes written as hexadecimal. The art goes to standard
// output byte for byte (CR LF included); a status message to standard error with exit status 1.
#include <cstdio>
#include <iostream>
#include <string>

#include "request/convert_request.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

class PrintingView : public tilemo::ConversionView {
 public:
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowOutput(const std::string& art) override { std::fwrite(art.data(), 1, art.size(), stdout); }
  std::string status;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: cli_engine_art (--name NAME | --path PATH) FG BG TEXT (hex)\n";
    return 2;
  }
  const std::string how = argv[1];
  const tilemo::ConvertRequest request{FromHex(argv[5]), FromHex(argv[3]), FromHex(argv[4]),
                                       how == "--name" ? std::optional<std::string>(argv[2]) : std::nullopt};
  PrintingView view;
  if (how == "--path") {
    tilemo::RunConversionWithFontPath(request, argv[2], view);
  } else {
    tilemo::RunConversion(request, view);
  }
  if (!view.status.empty()) {
    std::cerr << view.status;
    return 1;
  }
  return 0;
}
