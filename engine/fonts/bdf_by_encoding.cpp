#include "fonts/bdf_by_encoding.h"

#include <algorithm>
#include <cstdlib>

#include "base/hex_digits.h"
#include "files/font_format_error.h"
#include "files/gzip_source.h"
#include "files/line_reader.h"
#include "fonts/font_limits.h"

namespace tilemo {

namespace {

// What the search for a glyph's ENCODING line looks for, and the byte of it looked for first.
// Its first letter is none of a bitmap's hexadecimal digits, and its 'G' is in no other line of
// a glyph: an 'E' would stop the search on nearly every bitmap row, an 'N' on ENDCHAR too.
constexpr std::string_view kEncodingKeyword = "NCODING ";
constexpr std::size_t kEncodingSearchByte = 6;  // the 'G'

// Blocks small enough that a header costs a few KiB, large enough for a quick glyph scan.
constexpr std::size_t kHeaderBlock = 4 * 1024;

bool StartsWith(std::string_view line, std::string_view keyword) {
  // A keyword is followed by a space or ends the line ("BITMAP", "ENDCHAR").
  return line.size() >= keyword.size() && line.compare(0, keyword.size(), keyword) == 0 &&
         (line.size() == keyword.size() || line[keyword.size()] == ' ' || line[keyword.size()] == '\t' ||
          line[keyword.size()] == '\r');
}

// Up to `count` decimal integers after the keyword; how many were there. Values are held to
// ±2^30 so sums of two never overflow; the limits check them afterwards.
int ParseNumbers(std::string_view line, std::size_t from, long long* values, int count) {
  int parsed = 0;
  std::size_t at = from;
  while (parsed < count) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) break;
    bool negative = false;
    if (line[at] == '-' || line[at] == '+') negative = line[at++] == '-';
    if (at >= line.size() || line[at] < '0' || line[at] > '9') break;
    long long value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
      if (value < (1ll << 30)) value = value * 10 + (line[at] - '0');
    }
    value = std::min(value, 1ll << 30);
    values[parsed++] = negative ? -value : value;
  }
  return parsed;
}

// The code of an ENCODING line, on the path taken for every glyph of the font: plain digits
// read at once; anything unusual (a sign, more digits than a code has) goes the long way.
bool ParseCode(std::string_view line, long long& code) {
  std::size_t start = 8;
  while (start < line.size() && line[start] == ' ') ++start;
  // Ten digits at most are looked at: a code has nine at most.
  const std::size_t end = std::min(line.size(), start + 10);
  std::size_t at = start;
  long long value = 0;
  for (; at < end; ++at) {
    const unsigned digit = static_cast<unsigned char>(line[at]) - static_cast<unsigned>('0');
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  if (at > start && at - start < 10) {
    code = value;
    return true;
  }
  return ParseNumbers(line, 8, &code, 1) == 1 && code >= 0;
}

// A property's value: the text between quotes ("" stands for one quote), else the bare word.
std::string PropertyText(std::string_view line, std::size_t from) {
  while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
  if (from >= line.size()) return {};
  if (line[from] != '"') {
    std::size_t end = from;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    return std::string(line.substr(from, end - from));
  }
  std::string text;
  for (std::size_t at = from + 1; at < line.size(); ++at) {
    if (line[at] == '"') {
      if (at + 1 < line.size() && line[at + 1] == '"') {
        text += '"';
        ++at;
        continue;
      }
      break;
    }
    text += line[at];
  }
  return text;
}

// Lines end in LF, CR LF or a lone CR alike: FreeType reads all three, and a font saved on
// classic Mac OS has only CRs. A line longer than a compressed font may inflate to is refused
// as that font is, rather than read into memory whole.
constexpr LineRules kBdfLineRules{true, GzipSource::kDefaultMaxOutput};

// Whether the last line of the file that is not blank, among its last bytes, is ENDFONT.
bool EndsWithEndFont(std::string_view tail) {
  std::size_t end = tail.size();
  while (end > 0 && (tail[end - 1] == '\n' || tail[end - 1] == '\r' || tail[end - 1] == ' ' || tail[end - 1] == '\t')) {
    --end;
  }
  if (end == 0) return false;
  const std::size_t lineEnd = tail.find_last_of("\r\n", end - 1);
  const std::size_t start = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
  return StartsWith(tail.substr(start, end - start), "ENDFONT");
}

// A bitmap digit's value; anything else counts as blank pixels.
int PixelDigitValue(char c) { return std::max(0, HexDigitValue(c)); }

// The scanner of one BDF file, an explicit state machine over its lines.
class BdfScanner {
 public:
  BdfScanner(ByteSource& source, const std::string& path, MemoryBudget& budget, std::size_t block)
      : lines_(source, block, &budget, kBdfLineRules), path_(path), budget_(budget) {}

  FontHeader ReadHeader();
  void ReadGlyphs(const std::vector<std::uint32_t>& wanted, std::vector<FoundGlyph>& found);

 private:
  // Where the scanner stands.
  enum class State {
    kHeader,        // before CHARS or the first STARTCHAR
    kProperties,    // between STARTPROPERTIES and ENDPROPERTIES
    kSeeking,       // between glyphs, or inside one that is not wanted
    kInGlyph,       // in a wanted glyph, before its BITMAP line
    kInBitmap,      // in a wanted glyph's bitmap rows
  };

  [[noreturn]] void Fail(const std::string& reason) const { throw FontFormatError(path_, reason); }
  void HeaderLine(std::string_view line);
  void PropertyLine(std::string_view line);

  LineReader lines_;
  const std::string& path_;
  MemoryBudget& budget_;
  State state_ = State::kHeader;
  FontHeader header_;
  bool haveAscent_ = false;
  bool haveDescent_ = false;
  bool haveBox_ = false;
  long long box_[4] = {};  // FONTBOUNDINGBOX w h x y: a glyph's box when it gives none
  bool haveAdvance_ = false;
  long long advance_ = 0;  // the font-wide DWIDTH, for glyphs that give none
  long long sizePixels_ = 0;  // the pixels SIZE comes to; 0 without one
  bool headerDone_ = false;
};

void BdfScanner::PropertyLine(std::string_view line) {
  // Each property line: its name, a space, its value.
  long long value = 0;
  if (StartsWith(line, "CHARSET_REGISTRY")) {
    header_.charsetRegistry = PropertyText(line, 16);
  } else if (StartsWith(line, "CHARSET_ENCODING")) {
    header_.charsetEncoding = PropertyText(line, 16);
  } else if (StartsWith(line, "FONT_ASCENT") && ParseNumbers(line, 11, &value, 1) == 1) {
    header_.ascent = static_cast<int>(value);
    haveAscent_ = true;
  } else if (StartsWith(line, "FONT_DESCENT") && ParseNumbers(line, 12, &value, 1) == 1) {
    header_.descent = static_cast<int>(value);
    haveDescent_ = true;
  } else if (StartsWith(line, "PIXEL_SIZE") && ParseNumbers(line, 10, &value, 1) == 1) {
    header_.pixelSize = static_cast<int>(value);
  }
}

void BdfScanner::HeaderLine(std::string_view line) {
  long long values[4];
  if (StartsWith(line, "STARTPROPERTIES")) {
    // The font's properties follow, each on its own line.
    state_ = State::kProperties;
  } else if (StartsWith(line, "FONTBOUNDINGBOX") && ParseNumbers(line, 15, values, 4) == 4) {
    // The box that holds every glyph: the fallback for ascent, descent and a glyph's BBX.
    std::copy(values, values + 4, box_);
    haveBox_ = true;
  } else if (StartsWith(line, "SIZE") && ParseNumbers(line, 4, values, 3) == 3) {
    // The point size at a resolution: the pixel size of a font that gives no other.
    if (values[0] > 0 && values[0] <= font_limits::kMaxMetric && values[2] > 0 && values[2] <= 100000) {
      sizePixels_ = (values[0] * values[2] + 36) / 72;
    }
  } else if (StartsWith(line, "DWIDTH") && ParseNumbers(line, 6, values, 1) == 1) {
    // A font-wide advance (METRICSSET fonts): the fallback for glyphs that give none.
    advance_ = values[0];
    haveAdvance_ = true;
  } else if (StartsWith(line, "CHARS")) {
    // The glyph count ends the header.
    if (ParseNumbers(line, 5, values, 1) == 1 && values[0] > 0) {
      header_.glyphCount = static_cast<std::size_t>(values[0]);
    }
    headerDone_ = true;
  } else if (StartsWith(line, "STARTCHAR")) {
    // A glyph without a CHARS line before it: the header has ended all the same.
    headerDone_ = true;
  }
}

FontHeader BdfScanner::ReadHeader() {
  std::string_view line;
  if (!lines_.Next(line) || line.compare(0, 9, "STARTFONT") != 0) Fail("not a BDF font: no STARTFONT line");
  while (!headerDone_ && lines_.Next(line)) {
    if (state_ == State::kProperties) {
      if (StartsWith(line, "ENDPROPERTIES")) {
        state_ = State::kHeader;
      } else {
        PropertyLine(line);
      }
    } else {
      HeaderLine(line);
    }
  }
  state_ = State::kSeeking;
  // Worked out wide, so that values of any size are checked before they are narrowed.
  long long ascent = header_.ascent;
  long long descent = header_.descent;
  long long pixelSize = header_.pixelSize;
  if (haveBox_) {
    if (!haveAscent_) ascent = box_[1] + box_[3];
    if (!haveDescent_) descent = -box_[3];
    if (pixelSize == 0) pixelSize = box_[1];
  }
  if (pixelSize == 0) pixelSize = sizePixels_;
  if (pixelSize == 0) pixelSize = ascent + descent;
  CheckFontMetrics(path_, ascent, descent, pixelSize);
  header_.ascent = static_cast<int>(ascent);
  header_.descent = static_cast<int>(descent);
  header_.pixelSize = static_cast<int>(pixelSize);
  header_.format = FontFormat::kBdf;
  return header_;
}

void BdfScanner::ReadGlyphs(const std::vector<std::uint32_t>& wanted, std::vector<FoundGlyph>& found) {
  std::vector<bool> done(wanted.size(), false);
  std::size_t left = wanted.size();
  std::string_view line;
  BitmapGlyph glyph;
  std::uint32_t code = 0;
  std::size_t rowBytes = 0;
  int row = 0;
  bool advanceGiven = false;  // the glyph has a DWIDTH of its own
  // Reading ends with the last wanted glyph's ENDCHAR, or at the end of the file.
  while (left > 0 || state_ != State::kSeeking) {
    if (state_ == State::kSeeking) {
      // Glyphs that are not wanted are passed over without looking at their lines one by one.
      if (!lines_.NextContaining(kEncodingKeyword, line, kEncodingSearchByte)) break;
      long long value = -1;
      // The usual line, "ENCODING" and a space, is told at once; any other goes the long way.
      const bool encodingLine = line.substr(0, 9) == "ENCODING " || StartsWith(line, "ENCODING");
      if (!encodingLine || !ParseCode(line, value)) continue;
      const auto at = std::lower_bound(wanted.begin(), wanted.end(), static_cast<std::uint64_t>(value));
      if (at == wanted.end() || *at != static_cast<std::uint64_t>(value) || done[at - wanted.begin()]) continue;
      // A wanted glyph (the first of its code, should the font repeat it): its metrics
      // start from the font's defaults.
      done[at - wanted.begin()] = true;
      --left;
      code = static_cast<std::uint32_t>(value);
      glyph = BitmapGlyph{};
      if (haveBox_) {
        glyph.width = static_cast<int>(box_[0]);
        glyph.height = static_cast<int>(box_[1]);
        glyph.xOffset = static_cast<int>(box_[2]);
        glyph.yOffset = static_cast<int>(box_[3]);
      }
      glyph.advance = static_cast<int>(advance_);
      advanceGiven = false;
      state_ = State::kInGlyph;
      continue;
    }
    if (!lines_.Next(line)) break;
    long long values[4];
    if (state_ == State::kInGlyph) {
      if (StartsWith(line, "DWIDTH") && ParseNumbers(line, 6, values, 1) == 1) {
        // The advance of the pen.
        glyph.advance = static_cast<int>(values[0]);
        advanceGiven = true;
      } else if (StartsWith(line, "BBX") && ParseNumbers(line, 3, values, 4) == 4) {
        // The bitmap's size and its offset from the pen on the baseline.
        glyph.width = static_cast<int>(values[0]);
        glyph.height = static_cast<int>(values[1]);
        glyph.xOffset = static_cast<int>(values[2]);
        glyph.yOffset = static_cast<int>(values[3]);
      } else if (StartsWith(line, "BITMAP")) {
        // The rows follow; rows the font leaves out stay blank. Without any DWIDTH the pen
        // moves on by the glyph's own width (its BBX, which may come after ENCODING).
        if (!advanceGiven && !haveAdvance_) glyph.advance = glyph.width;
        CheckGlyphLimits(path_, glyph, code);
        rowBytes = static_cast<std::size_t>(glyph.width + 7) / 8;
        budget_.Claim(rowBytes * static_cast<std::size_t>(glyph.height) + sizeof(FoundGlyph));
        glyph.bitmap.assign(rowBytes * static_cast<std::size_t>(glyph.height), 0);
        row = 0;
        state_ = State::kInBitmap;
      } else if (StartsWith(line, "ENDCHAR") || StartsWith(line, "STARTCHAR")) {
        // A glyph without a bitmap is blank.
        if (!advanceGiven && !haveAdvance_) glyph.advance = glyph.width;
        CheckGlyphLimits(path_, glyph, code);
        budget_.Claim(sizeof(FoundGlyph));
        glyph.bitmap.assign(static_cast<std::size_t>(glyph.width + 7) / 8 * static_cast<std::size_t>(glyph.height), 0);
        found.push_back({code, std::move(glyph)});
        state_ = State::kSeeking;
      }
      continue;
    }
    // kInBitmap: a row of hexadecimal digits, until ENDCHAR (or a STARTCHAR the font forgot
    // to close with it).
    if (StartsWith(line, "ENDCHAR") || StartsWith(line, "STARTCHAR")) {
      found.push_back({code, std::move(glyph)});
      state_ = State::kSeeking;
      continue;
    }
    if (row < glyph.height) {
      std::uint8_t* out = glyph.bitmap.data() + static_cast<std::size_t>(row) * rowBytes;
      for (std::size_t i = 0; i < rowBytes && 2 * i < line.size(); ++i) {
        const int high = PixelDigitValue(line[2 * i]);
        const int low = 2 * i + 1 < line.size() ? PixelDigitValue(line[2 * i + 1]) : 0;
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
      }
      // Bits beyond the width are padding, whatever the font put there.
      if (glyph.width % 8 != 0) out[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - glyph.width % 8));
    }
    ++row;
  }
  // The end came while a wanted glyph was still being looked for or read. Without ENDFONT
  // the file has been cut short (a copy or download that stopped), and the glyph may lie in
  // the part that is missing: the font is refused rather than drawn as if it lacked it.
  if ((left > 0 || state_ != State::kSeeking) && !EndsWithEndFont(lines_.Tail())) {
    Fail("the BDF font is cut off by the end of the file: no ENDFONT line");
  }
  // A glyph whose ENDCHAR the font forgot keeps the rows it has.
  if (state_ == State::kInBitmap) found.push_back({code, std::move(glyph)});
  state_ = State::kSeeking;
}

[[noreturn]] void LineTooLongForAFont(const std::string& path) {
  throw FontFormatError(path, "holds a line of more than " + std::to_string(kBdfLineRules.maxLineBytes >> 20) +
                                  " MiB, more than any font");
}

}  // namespace

FontHeader ReadBdfHeader(ByteSource& source, const std::string& path, MemoryBudget& budget) {
  try {
    BdfScanner scanner(source, path, budget, kHeaderBlock);
    return scanner.ReadHeader();
  } catch (const LineTooLong&) {
    LineTooLongForAFont(path);
  }
}

BitmapFont ReadBdfByEncoding(ByteSource& source, const std::string& path, const WantedCodes& wanted,
                              MemoryBudget& budget) {
  try {
    BdfScanner scanner(source, path, budget, LineReader::kDefaultBlockSize);
    return ReadWantedGlyphs(scanner, wanted);
  } catch (const LineTooLong&) {
    LineTooLongForAFont(path);
  }
}

}  // namespace tilemo
