/*
 * Writes text art with colour escapes, sending a new sequence only where the wanted colours change
 * along a line. Emit does the work for both public methods: Bytes runs it into a counter and Write
 * into the real output, so a change to the format reaches the size and the text together.
 */
#include "writers/ansi_writer.h"

#include <optional>

#include "writers/byte_counter.h"

namespace tilemo {

namespace {

constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

std::string AnsiWriter::ColorParameters(int which, Rgb color) const {
  // The leading semicolon lets the result follow the 0 that Emit writes first: red ink in 24-bit
  // colour becomes ESC[0;38;2;255;0;0m.
  if (!trueColor_) return ";" + std::to_string(which) + ";5;" + std::to_string(NearestPaletteColor(color));
  return ";" + std::to_string(which) + ";2;" + std::to_string(color.r) + ";" + std::to_string(color.g) + ";" +
         std::to_string(color.b);
}

template <class Out>
void AnsiWriter::Emit(const PixelRows& block, std::string_view lineEnd, Out& out) const {
  // The colour now set, none at the start of each line; a change sets both anew.
  std::optional<Rgb> ink;
  bool blankSet = false;
  std::string sequence;
  cells_.ForEachCell(
      block,
      [&](const ArtCell& cell) {
        const std::optional<Rgb> wantInk =
            cell.ink && palette_.inkGiven ? std::optional<Rgb>(palette_.InkOf(cell.drawer)) : std::nullopt;
        const bool wantBlank = palette_.blank.has_value();
        if (wantInk != ink || wantBlank != blankSet) {
          // The 0 clears both colours, so a return to the terminal's own needs nothing more, but a
          // colour that stays must be set again.
          sequence = "\x1b[0";
          if (wantInk) sequence += ColorParameters(38, *wantInk);
          if (wantBlank) sequence += ColorParameters(48, *palette_.blank);
          sequence += 'm';
          out.Append(sequence);
          ink = wantInk;
          blankSet = wantBlank;
        }
        out.Append(cell.text);
      },
      [&] {
        out.Append(kReset);
        out.Append(lineEnd);
        // The terminal has just been reset; if the old ink were remembered, a next line starting
        // in it would get no sequence and stay uncoloured.
        ink.reset();
        blankSet = false;
      });
}

std::size_t AnsiWriter::Bytes(const PixelRows& block, std::string_view lineEnd) {
  ByteCounter counter;
  Emit(block, lineEnd, counter);
  return counter.count();
}

void AnsiWriter::Write(const PixelRows& block, std::string_view lineEnd, SinkWriter& out) { Emit(block, lineEnd, out); }

}  // namespace tilemo
