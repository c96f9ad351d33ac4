// The whole conversion, from the request's checks to the font file on disk. The input is
// [font choice][fg length][fg][bg length][bg][text length][text][font bytes...]; the font bytes
// are written to font/f.bdf in a scratch folder that is the current folder for the whole run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "request/convert_request.h"
#include "files/font_file_error.h"
#include "input_split.h"
#include "request/status_messages.h"

namespace fs = std::filesystem;

namespace {

// Keeps the art and checks that it arrives as announced.
class CheckingSink : public tilemo::ArtSink {
 public:
  void Expect(std::size_t totalBytes) override {
    if (expects != 0) std::abort();
    ++expects;
    expected = totalBytes;
  }
  void Write(std::string_view bytes) override {
    if (expects != 1) std::abort();
    art.append(bytes);
  }
  std::string art;
  std::size_t expected = 0;
  int expects = 0;
};

fs::path scratchFolder;

void RemoveScratchFolder() {
  std::error_code error;
  fs::remove_all(scratchFolder, error);
}

// Once per process: the font folder lives in a scratch folder that is current from then on.
void EnterScratchFolder() {
  if (!scratchFolder.empty()) return;
  scratchFolder = fs::temp_directory_path() / ("tilemo-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(scratchFolder / "font" / "sub.bdf");
  fs::current_path(scratchFolder);
  std::atexit(RemoveScratchFolder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  tilemo::fuzz::InputSplit input(data, size);
  // Which list entry is selected: the written font, or one that cannot be opened.
  static const std::optional<std::string> kFontNames[] = {
      "f.bdf", "f.bdf", "f.bdf", "f.bdf", std::nullopt, "missing.bdf", "sub.bdf", "f.bdf/x", ""};
  const std::uint8_t choice = input.Byte() % (sizeof kFontNames / sizeof kFontNames[0]);
  tilemo::ConvertRequest request;
  if (kFontNames[choice]) request.fontPath = std::string("./font/") + tilemo::FilePath(*kFontNames[choice]);
  // Cells and text are kept short so that every art fits well inside the fuzzer's memory.
  request.foreground = input.Piece(16);
  request.background = input.Piece(16);
  request.sourceText = input.Piece(64);
  {
    std::ofstream font("font/f.bdf", std::ios::binary | std::ios::trunc);
    const std::string bytes = input.Rest();
    font.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  CheckingSink sink;
  try {
    const tilemo::ConversionOutcome outcome = tilemo::RunConversion(request, sink);
    // Every request ends in exactly one outcome: a message and no art, or the whole art.
    const std::string status = tilemo::StatusMessage(outcome.refusal);
    if (outcome.artWritten()) {
      const std::string& art = sink.art;
      if (!status.empty() || art.size() != sink.expected || art.size() < 2 ||
          art.compare(art.size() - 2, 2, "\r\n") != 0) {
        std::abort();
      }
    } else if (status.empty() || sink.expects != 0 || !outcome.leftOut.empty()) {
      std::abort();
    }
  } catch (const tilemo::FontFileError& error) {
    // Only a font that cannot be opened fails, and then nothing was written.
    if (kFontNames[choice] == "f.bdf" || sink.expects != 0 || error.message().empty()) std::abort();
  } catch (const std::bad_alloc&) {
    std::abort();  // nothing this small may run out of memory
  }
  return 0;
}
