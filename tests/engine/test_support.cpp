#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tilemo::testing {

ScratchDir::ScratchDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("tilemo-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchDir::~ScratchDir() {
  std::error_code error;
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

void MakeDir(const std::string& path) { fs::create_directories(path); }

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

}  // namespace tilemo::testing
