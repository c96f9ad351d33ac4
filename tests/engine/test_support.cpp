/*
 * Sets up what the engine tests need: folders and files on disk, minimal BDF text, expected art,
 * and conversions whose art lands in a string. Blocks from Glyph go into Font, which puts a header
 * and an end line around them. Convert with a font name builds a request for the other Convert,
 * and RenderBytes wraps its bytes in a source for RenderFrom.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tilemo::testing {

ScratchDir::ScratchDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("tilemo-test-" + std::to_string(random()));
    std::error_code error;
    // False when the name is already taken, so a folder that exists is not adopted; another random
    // number is tried instead.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchDir::~ScratchDir() {
  std::error_code error;
  // The error_code form does not throw on a failed removal; an exception leaving a destructor
  // would end the test program.
  fs::remove_all(path_, error);
}

CurrentDir::CurrentDir(const std::string& path) : previous_(fs::current_path().string()) {
  fs::current_path(path);
}

CurrentDir::~CurrentDir() {
  std::error_code error;
  fs::current_path(previous_, error);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Missing parents are created too, and a folder that already exists is no error.
void MakeDir(const std::string& path) { fs::create_directories(path); }

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Art(std::initializer_list<const char*> picture, const std::string& foreground,
                const std::string& background) {
  std::string art;
  for (const char* row : picture) {
    for (const char* c = row; *c != '\0'; ++c) art += (*c == '#') ? foreground : background;
    art += "\r\n";
  }
  return art;
}

// The height in BBX is the number of rows: width 8 with two rows gives "BBX 8 2 0 -2". Rows are
// copied unchanged, so they must already be BDF hex digits. ENCODING is 0 in every block, which
// leaves the name to tell glyphs apart.
std::string Glyph(const std::string& name, int width, std::initializer_list<const char*> rows) {
  std::string block = "STARTCHAR " + name + "\nENCODING 0\nSWIDTH 1000 0\nDWIDTH " +
                      std::to_string(width) + " 0\nBBX " + std::to_string(width) + " " +
                      std::to_string(rows.size()) + " 0 -2\nBITMAP\n";
  for (const char* row : rows) block += std::string(row) + "\n";
  return block + "ENDCHAR\n";
}

std::string Font(std::initializer_list<std::string> glyphs) {
  std::string font = "STARTFONT 2.1\nFONT -Test-Fixed-Medium-R-Normal--8-80-75-75-C-80-JISX0208.1983-0\n"
                     "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -2\nCHARS " +
                     std::to_string(glyphs.size()) + "\n";
  for (const std::string& glyph : glyphs) font += glyph;
  return font + "ENDFONT\n";
}

#ifndef _WIN32
void RunUnprivileged(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  // Output still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    constexpr gid_t kNobody = 65534;
    // The groups go first: after setuid the process no longer has the right to change them.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    body();
    std::fflush(nullptr);
    // Expectations fail in the child's own copy of the test state, so only the exit status carries
    // them to the parent. _exit skips the usual cleanup at exit, hence the flush by hand before
    // it.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "as nobody: 1, an expectation failed; 2, could not become nobody";
}
#endif

Conversion Convert(const ConvertRequest& request) {
  StringSink sink;
  Conversion conversion;
  conversion.outcome = RunConversion(request, sink);
  conversion.art = std::move(sink.text);
  return conversion;
}

FilePath FontEntry(const std::string& name) { return std::string("./font/") + FilePath(name); }

Conversion Convert(const std::string& text, const std::string& fg, const std::string& bg,
                   const std::optional<std::string>& fontName) {
  std::optional<FilePath> font;
  // No name leaves the request without a font, whereas an empty name would still give the path
  // "./font/".
  if (fontName) font = FontEntry(*fontName);
  return Convert({text, fg, bg, font});
}

Rendered RenderFrom(ByteSource& font, const std::string& jis, const std::string& fg,
                    const std::string& bg, MemoryBudget& budget) {
  StringSink sink;
  Rendered rendered;
  rendered.result = RenderNamedFrom(font, jis, fg, bg, budget, sink);
  rendered.art = std::move(sink.text);
  return rendered;
}

Rendered RenderBytes(const std::string& font, const std::string& jis, const std::string& fg,
                     const std::string& bg, std::size_t chunk) {
  StringByteSource source(font, chunk);
  MemoryBudget budget;
  return RenderFrom(source, jis, fg, bg, budget);
}

}  // namespace tilemo::testing
