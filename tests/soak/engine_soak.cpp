// Many conversions in one process: successes, every status message, font file errors and
// out-of-memory refusals, in a fixed mix. Every outcome is checked, and resident memory is
// sampled at a tenth, half and all of the run; it must stay flat.
// Usage: engine_soak [conversions]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine_draw.h"
#include "files/font_file_error.h"
#include "request/convert_request.h"
#include "request/status_messages.h"

#if defined(__SANITIZE_ADDRESS__)
#define TILEMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILEMO_ASAN 1
#endif
#endif

namespace fs = std::filesystem;
using namespace tilemo;

namespace {

// Resident memory in KiB from /proc; 0 where the system does not say.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A request as the soak writes it: the font as an entry of ./font/, or none.
struct Request {
  std::string text, fg, bg;
  std::optional<std::string> font;
  ConvertRequest ForEngine() const {
    std::optional<FilePath> path;
    if (font) path = std::string("./font/") + FilePath(*font);
    return {text, fg, bg, path};
  }
};

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Glyph(const char* name, int width, const std::vector<const char*>& rows) {
  std::string block = std::string("STARTCHAR ") + name + "\nBBX " + std::to_string(width) + " " +
                      std::to_string(rows.size()) + " 0 0\nBITMAP\n";
  for (const char* row : rows) block += std::string(row) + "\n";
  return block + "ENDCHAR\n";
}

// The art a picture of '#' and '.' stands for, with the two cells.
std::string Picture(const std::vector<const char*>& rows, const std::string& fg, const std::string& bg) {
  std::string art;
  for (const char* row : rows) {
    for (const char* c = row; *c != '\0'; ++c) art += *c == '#' ? fg : bg;
    art += "\r\n";
  }
  return art;
}

// One kind of request and what it must end with.
struct Kind {
  const char* name;
  std::function<bool()> run;  // true when the outcome was the expected one
  long count = 0;
};

// True when the request ends with the status (none: drawn) and the art (none for a status).
bool Shows(const Request& request, const std::string& status, const std::string& art) {
  StringSink sink;
  const ConversionOutcome outcome = RunConversion(request.ForEngine(), sink);
  return StatusMessage(outcome.refusal) == status && outcome.artWritten() == status.empty() && sink.text == art;
}

bool RaisesFileError(const Request& request, FileErrorCause cause) {
  StringSink sink;
  try {
    RunConversion(request.ForEngine(), sink);
  } catch (const FontFileError& error) {
    return error.cause() == cause && sink.text.empty();
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::atol(argv[1]) : 100000;
  if (total < 10) {
    std::fprintf(stderr, "usage: engine_soak [conversions >= 10]\n");
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("tilemo-soak-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "font" / "folder.bdf");
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  Write("font/test.bdf", Glyph("2422", 8, {"81", "7e"}) + Glyph("2424", 12, {"fff0", "8010"}) +
                             Glyph("3021", 16, {"ffff", "8001", "ffff"}));

  const std::string a = "\x82\xa0", i = "\x82\xa2", u = "\x82\xa4", kanji = "\x88\x9f";
  const std::string artA = "#......#\r\n.######.\r\n";
  const std::string artAI = "#......#############\r\n.######.#..........#\r\n";
  const std::string bigCell(2000, '#');
  const std::string artMixed = Picture({"#......#############" "#......#################",
                                        ".######.#..........#" ".######.#..............#"},
                                       "\x81\xa1", "\x81\xa0");
  const std::string artLong = Picture({"#......#################", ".######.#..............#"}, bigCell, ".");
  std::vector<Kind> kinds = {
      {"success", [&] { return Shows({a, "#", ".", "test.bdf"}, "", artA); }},
      {"success, repeats and a gap", [&] {
         return Shows({a + i + u + a + kanji, "\x81\xa1", "\x81\xa0", "test.bdf"}, "", artMixed);
       }},
      {"success, two characters", [&] { return Shows({a + i, "#", ".", "test.bdf"}, "", artAI); }},
      {"success, long cells", [&] { return Shows({a + kanji, bigCell, ".", "test.bdf"}, "", artLong); }},
      {"status: no text", [&] { return Shows({"", "#", ".", "test.bdf"}, messages::kNoSourceText, ""); }},
      {"status: not full-width", [&] { return Shows({a + "1", "#", ".", "test.bdf"}, messages::kNotFullWidth, ""); }},
      {"status: no foreground", [&] { return Shows({a, "", ".", "test.bdf"}, messages::kNoForeground, ""); }},
      {"status: no background", [&] { return Shows({a, "#", "", "test.bdf"}, messages::kNoBackground, ""); }},
      {"status: no font", [&] { return Shows({a, "#", ".", std::nullopt}, messages::kNoFontSelected, ""); }},
      {"status: character missing", [&] { return Shows({u + a, "#", ".", "test.bdf"}, messages::kCharacterNotInFont, ""); }},
      {"file error: not found", [&] { return RaisesFileError({a, "#", ".", "gone.bdf"}, FileErrorCause::kFileNotFound); }},
      {"file error: folder", [&] { return RaisesFileError({a, "#", ".", "folder.bdf"}, FileErrorCause::kAccessDenied); }},
      {"file error: bad path", [&] { return RaisesFileError({a, "#", ".", "test.bdf/x"}, FileErrorCause::kBadPath); }},
      {"out of memory", [&] {
         StringByteSource font(Glyph("2422", 16, {"ffff", "ffff", "ffff", "ffff"}));
         MemoryBudget budget(64 * 1024);
         StringSink sink;
         try {
           testing::RenderNamedFrom(font, "\x24\x22\x24\x22", bigCell, bigCell, budget,
                                    sink);
         } catch (const std::bad_alloc&) {
           return true;
         }
         return false;
       }},
  };

  // A real font, when set-up has made one: the scan reads far into a 1 MB file.
  const fs::path realFont = fs::path(TILEMO_SOURCE_DIR) / "font" / "jiskan16.bdf";
  if (fs::exists(realFont)) {
    fs::copy_file(realFont, "font/jiskan16.bdf");
    kinds.push_back({"success, real font", [&] {
                       StringSink sink;
                       const ConversionOutcome outcome =
                           RunConversion(Request{a + kanji + i, "#", ".", "jiskan16.bdf"}.ForEngine(), sink);
                       std::size_t lines = 0;
                       for (std::size_t at = 0; (at = sink.text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
                       return outcome.artWritten() && lines == 16 && sink.text.size() == 16 * (3 * 16 + 2);
                     }});
  }

  std::printf("engine soak: %ld conversions, %zu kinds of request\n", total, kinds.size());
  const long marks[] = {total / 10, total / 2, total};
  long samples[3] = {0, 0, 0};
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long n = 1, mark = 0; n <= total; ++n) {
    Kind& kind = kinds[static_cast<std::size_t>(n) % kinds.size()];
    ++kind.count;
    if (!kind.run()) {
      if (++failures <= 10) std::fprintf(stderr, "conversion %ld (%s): wrong outcome\n", n, kind.name);
    }
    if (n == marks[mark]) {
      samples[mark] = ResidentKiB();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("  after %7ld: VmRSS %6ld KiB, %.1f s, %.0f conversions/s\n", n, samples[mark],
                  seconds, n / seconds);
      std::fflush(stdout);
      ++mark;
    }
  }
  fs::current_path(previous);
  fs::remove_all(dir);

  for (const Kind& kind : kinds) std::printf("  %-30s %ld\n", kind.name, kind.count);
  if (failures != 0) {
    std::printf("FAILED: %d conversions ended with the wrong outcome\n", failures);
    return 1;
  }
#ifdef TILEMO_ASAN
  // The sanitizer's quarantine holds freed memory back, so resident memory says nothing here;
  // LeakSanitizer checks at exit instead.
  std::printf("resident memory not judged under AddressSanitizer; LeakSanitizer runs at exit\n");
#else
  if (samples[0] == 0) {
    std::printf("resident memory not measured: this system has no /proc\n");
    return 0;
  }
  // Flat: the last sample within half again of the first, plus 16 MiB for allocator slack.
  if ( samples[2] > samples[0] + samples[0] / 2 + 16 * 1024) {
    std::printf("FAILED: resident memory grew from %ld to %ld KiB\n", samples[0], samples[2]);
    return 1;
  }
  std::printf("resident memory flat: %+ld KiB from the first sample to the last\n", samples[2] - samples[0]);
#endif
  return 0;
}
