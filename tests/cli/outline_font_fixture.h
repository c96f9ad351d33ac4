// Outline fonts for the installed fonts' tests, made from the IPAGothic that set-up installs:
// the tests need real TrueType faces, and the project makes none of its own.
#pragma once

#include <cstdint>
#include <string>

namespace tilemo::cli::testing {

/// Debian's IPAGothic (fonts-ipafont-gothic): family names IPAGothic and IPAゴシック.
inline constexpr const char* kIpaGothicPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

/// The bytes of IPAGothic; empty when it is not installed.
std::string IpaGothicBytes();

/// The font with its OS/2 weight class changed (700: bold).
std::string WithWeightClass(std::string font, std::uint16_t weightClass);

/// A TrueType collection ('ttcf') of `count` faces, each the given font whole.
std::string AsCollection(const std::string& font, int count);

}  // namespace tilemo::cli::testing
