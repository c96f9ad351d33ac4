// A font the page keeps in memory: set-up's fonts as fetched, and the user's own files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fonts/byte_source.h"

namespace tilemo::web {

/// A font's bytes, kept for every request that names it.
struct HeldFont {
  std::string name;     ///< as the page lists it (UTF-8); errors name the font by it
  std::string bytes;    ///< the file as it came
  std::string problem;  ///< why the page cannot draw from it (a status line); empty when it can
};

/// The bytes of a held font read in place, without the copy a StringByteSource would make of
/// a font of several megabytes for every line drawn.
class HeldBytes : public SeekableSource {
 public:
  explicit HeldBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;
  void Seek(std::uint64_t offset) override;

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

/// Keeps a font, having looked at its header: a file that is no BDF or PCF font, plain or
/// gzip-compressed, gets the problem that names what is wrong with it.
HeldFont HoldFont(std::string name, std::string bytes);

}  // namespace tilemo::web
