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
#include "fonts/font_file_error.h"
#include "input_split.h"
#include "request/messages.h"

namespace fs = std::filesystem;

namespace {

// Counts what the engine shows, and checks the order: output only after a cleared status.
class CheckingView : public tilemo::ConversionView {
 public:
  void ShowStatus(const std::string& text) override {
    if (outputs != 0) std::abort();
    lastStatus = text;
    ++statuses;
  }
  void ShowOutput(const std::string& art) override {
    if (!lastStatus.empty() || art.size() < 2 || art.compare(art.size() - 2, 2, "\r\n") != 0) std::abort();
    ++outputs;
  }
  std::string lastStatus;
  int statuses = 0;
  int outputs = 0;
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
  request.fontName = kFontNames[choice];
  // Cells and text are kept short so that every art fits well inside the fuzzer's memory.
  request.foreground = input.Piece(16);
  request.background = input.Piece(16);
  request.sourceText = input.Piece(64);
  {
    std::ofstream font("font/f.bdf", std::ios::binary | std::ios::trunc);
    const std::string bytes = input.Rest();
    font.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  CheckingView view;
  bool fileError = false;
  try {
    tilemo::RunConversion(request, view);
  } catch (const tilemo::FontFileError& error) {
    fileError = true;
    // Only a font that cannot be opened fails, and only after the status line was cleared.
    if (request.fontName == "f.bdf" || view.statuses != 1 || !view.lastStatus.empty() ||
        view.outputs != 0 || error.message().empty()) {
      std::abort();
    }
  } catch (const std::bad_alloc&) {
    std::abort();  // nothing this small may run out of memory
  }
  // Every request ends in exactly one outcome: a message, the art, or a file error.
  if (!fileError && view.outputs + (view.lastStatus.empty() ? 0 : 1) != 1) std::abort();
  return 0;
}
