// What the engine itself makes of a request, for the command-line tests to compare with:
//   cli_engine_art (--name NAME | --path PATH) FOREGROUND BACKGROUND TEXT
// The three texts are code page 932 bytes written as hexadecimal. The art goes to standard
// output byte for byte (CR LF included); a status message to standard error with exit status 1.
#include <cstdio>
#include <iostream>
#include <string>

#include "request/convert_request.h"
#include "request/status_messages.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// Standard output, byte for byte.
class StdoutSink : public tilemo::ArtSink {
 public:
  void Write(std::string_view bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: cli_engine_art (--name NAME | --path PATH) FG BG TEXT (hex)\n";
    return 2;
  }
  const std::string how = argv[1];
  // A name is a font list entry, opened inside ./font/ as the dialog opens it.
  const tilemo::FilePath font =
      how == "--path" ? tilemo::FilePath(argv[2]) : std::string("./font/") + tilemo::FilePath(argv[2]);
  const tilemo::ConvertRequest request{FromHex(argv[5]), FromHex(argv[3]), FromHex(argv[4]), font};
  StdoutSink sink;
  const tilemo::ConversionOutcome outcome = tilemo::RunConversion(request, sink);
  if (!outcome.artWritten()) {
    std::cerr << tilemo::StatusMessage(outcome.refusal);
    return 1;
  }
  return 0;
}
