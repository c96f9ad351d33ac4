#include "layout/text_art_renderer.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fonts/font_file.h"
#include "fonts/line_reader.h"
#include "text/cp932_search.h"

namespace tilemo {

namespace {

// The four keywords of the format that the scanner uses.
constexpr std::string_view kStartChar = "STARTCHAR ";
constexpr std::string_view kBbx = "BBX ";
constexpr std::string_view kBitmap = "BITMAP";
constexpr std::string_view kEndChar = "ENDCHAR";
constexpr std::string_view kLineBreak = "\r\n";

// Digit value of a bitmap character, or -1. Characters that are not hexadecimal digits add no
// cells: the format leaves them undefined, and skipping them keeps stray spaces harmless.
constexpr std::array<std::int8_t, 256> MakeHexValues() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
  return values;
}
constexpr std::array<std::int8_t, 256> kHexValue = MakeHexValues();

bool IsDigitsOnly(std::string_view line) {
  for (const char c : line) {
    if (kHexValue[static_cast<unsigned char>(c)] < 0) return false;
  }
  return true;
}

// A glyph key is four lowercase hexadecimal digits; its 16-bit value indexes the chain heads.
int KeyIndex(std::string_view digits) {
  if (digits.size() < 4) return -1;
  int index = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = digits[i];
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else return -1;
    index = index * 16 + v;
  }
  return index;
}

// Reads the width the way "BBX %d" scans it: the line must start with BBX, whitespace may
// follow, then an optionally signed decimal number. Values beyond int saturate instead of
// overflowing. Returns false, leaving width alone, when the line does not scan.
bool ScanBbxWidth(std::string_view line, long long& width) {
  if (line.substr(0, 3) != "BBX") return false;
  std::size_t i = 3;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < line.size() && isSpace(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  long long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (value < INT_MAX) value = value * 10 + (line[i] - '0');
  }
  if (value > INT_MAX) value = INT_MAX;
  width = negative ? -value : value;
  return true;
}

// Cells to cut from each row: the zero bits that fill a row of width w up to a whole byte,
// 8*ceil(w/8) - w. For w below 8, including zero and negative widths, this is 8 - w, and the
// cut never reaches past the row just rendered.
long long TrimCells(long long width) {
  if (width < 8) return 8 - width;
  const long long rest = width % 8;
  return rest == 0 ? 0 : 8 - rest;
}

// The chain of each glyph key: open addressing over the 16-bit key values, sized to the
// text's keys so that a short text pays for no table of every possible key.
class ChainIndex {
 public:
  struct Chain {
    std::int32_t key = -1;       // 16-bit key value; -1 marks a free entry
    std::size_t head = kNoSlot;  // first slot with this key
    std::size_t last = kNoSlot;  // last slot of the chain so far
  };

  explicit ChainIndex(std::size_t keyCount) {
    std::size_t size = 16;
    while (size < 2 * keyCount && size < 2 * 0x10000) size *= 2;
    mask_ = size - 1;
    chains_.resize(size);
  }

  // The chain of key, made empty when the key is new.
  Chain& Of(int key) {
    std::size_t at = Hash(key);
    while (chains_[at].key != key && chains_[at].key != -1) at = (at + 1) & mask_;
    chains_[at].key = key;
    return chains_[at];
  }

  // The first slot with key, or kNoSlot.
  std::size_t HeadOf(int key) const {
    for (std::size_t at = Hash(key);; at = (at + 1) & mask_) {
      if (chains_[at].key == key) return chains_[at].head;
      if (chains_[at].key == -1) return kNoSlot;
    }
  }

 private:
  std::size_t Hash(int key) const {
    return (static_cast<std::uint32_t>(key) * 2654435761u >> 8) & mask_;
  }

  std::vector<Chain> chains_;
  std::size_t mask_;
};

// The scanner: an explicit state machine fed one line at a time.
class FontScanner {
 public:
  FontScanner(std::vector<GlyphSlot>& slots, const ChainIndex& chains,
              const std::string& background, const CellPatternTable& table, MemoryBudget& budget)
      : slots_(slots), chains_(chains), background_(background), table_(table), budget_(budget) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].head == i) ++chainsLeft_;
    }
  }

  // Outside a wanted glyph only a line holding "STARTCHAR " can change anything: the width,
  // bitmap and end tests all wait for a matched block.
  bool WantsEveryLine() const { return inGlyph_; }

  // Handles one line; false once every wanted glyph has been read.
  bool Feed(std::string_view line) {
    // Every keyword holds a letter that is no hexadecimal digit, so a line of digits alone,
    // the usual bitmap row, is a pixel row and nothing else.
    if (inBitmap_ && IsDigitsOnly(line)) {
      AppendPixelRow(line);
      return true;
    }
    // Width: only inside a wanted glyph, from a line that starts with BBX.
    if (inGlyph_ && ContainsText(line, kBbx)) {
      long long width;
      if (ScanBbxWidth(line, width)) glyphWidth_ = width, haveWidth_ = true;
    }
    if (inBitmap_) {
      // End of the glyph: its whole chain is done.
      if (ContainsText(line, kEndChar)) {
        inGlyph_ = inBitmap_ = false;
        GlyphSlot& head = slots_[matchedSlot_];
        if (!head.done) {
          for (std::size_t j = matchedSlot_; j != kNoSlot; j = slots_[j].next) slots_[j].done = true;
          --chainsLeft_;
        }
        return chainsLeft_ != 0;
      }
      AppendPixelRow(line);
    }
    // Start of a glyph: the lowest-numbered slot not yet done whose "STARTCHAR key" occurs.
    MatchStartChar(line);
    // Bitmap rows follow.
    if (inGlyph_ && ContainsText(line, kBitmap)) inBitmap_ = true;
    return true;
  }

 private:
  void MatchStartChar(std::string_view line) {
    std::size_t best = kNoSlot;
    // A line that starts with the keyword, as a block's first line does, needs no walk over
    // its characters: its first byte is a character boundary, and so is the byte after the
    // keyword, which is all single-byte characters.
    const std::size_t first =
        line.substr(0, kStartChar.size()) == kStartChar ? 0 : FindText(line, kStartChar);
    for (std::size_t at = first; at != std::string_view::npos;
         at = line.size() >= at + 2 * kStartChar.size()
                  ? FindText(line, kStartChar, at + kStartChar.size())
                  : std::string_view::npos) {
      const int index = KeyIndex(line.substr(at + kStartChar.size()));
      if (index < 0) continue;
      const std::size_t head = chains_.HeadOf(index);
      if (head != kNoSlot && !slots_[head].done && head < best) best = head;
    }
    if (best != kNoSlot) {
      matchedSlot_ = best;
      inGlyph_ = true;
    }
  }

  // One bitmap line becomes one row of cells in the chain head's rows; the other slots of the
  // chain share it at assembly.
  void AppendPixelRow(std::string_view line) {
    std::size_t rowBytes = 0;
    for (const char c : line) {
      const int v = kHexValue[static_cast<unsigned char>(c)];
      if (v >= 0) rowBytes += table_[static_cast<std::size_t>(v)].size();
    }
    // Before any BBX line of this render the width is unknown: nothing is cut. The cut only
    // ever shortens the row just rendered, so a short or empty bitmap line cannot eat the
    // previous row and its line break.
    const std::size_t kept = haveWidth_ ? rowBytes - TrimBytes(rowBytes) : rowBytes;
    budget_.Claim(rowBytes + kLineBreak.size());
    std::string& rows = slots_[matchedSlot_].rows;
    const std::size_t rowStart = rows.size();
    // Room for the whole row before the cut, so every entry is copied without a check.
    if (rows.capacity() < rowStart + rowBytes + kLineBreak.size()) {
      rows.reserve(std::max(2 * rows.capacity(), rowStart + rowBytes + kLineBreak.size()));
    }
    rows.resize(rowStart + rowBytes + kLineBreak.size());
    char* out = rows.data() + rowStart;
    for (const char c : line) {
      const int v = kHexValue[static_cast<unsigned char>(c)];
      if (v < 0) continue;
      const std::string& entry = table_[static_cast<std::size_t>(v)];
      std::memcpy(out, entry.data(), entry.size());
      out += entry.size();
    }
    std::memcpy(rows.data() + rowStart + kept, kLineBreak.data(), kLineBreak.size());
    rows.resize(rowStart + kept + kLineBreak.size());
  }

  // Bytes to cut from a rendered row of rowBytes bytes: the fill cells, counted in background
  // bytes, never more than the row.
  std::size_t TrimBytes(std::size_t rowBytes) const {
    const unsigned long long cells = static_cast<unsigned long long>(TrimCells(glyphWidth_));
    const std::size_t cellBytes = background_.size();
    if (cellBytes == 0) return 0;
    if (cells < rowBytes / cellBytes + 1) return std::min<std::size_t>(rowBytes, cells * cellBytes);
    return rowBytes;
  }

  std::vector<GlyphSlot>& slots_;
  const ChainIndex& chains_;             // chain head of each key
  const std::string& background_;
  const CellPatternTable& table_;
  MemoryBudget& budget_;
  std::size_t chainsLeft_ = 0;           // chains not yet done
  bool inGlyph_ = false;                 // inside the STARTCHAR block of a wanted glyph
  bool inBitmap_ = false;                // past that block's BITMAP line
  std::size_t matchedSlot_ = kNoSlot;    // head of the chain the current block renders into
  long long glyphWidth_ = 0;             // width from the last BBX line; kept across blocks
  bool haveWidth_ = false;               // a BBX line has been read in this render
};

// Creates one slot per key and links each repeated key into the chain of its first occurrence.
std::vector<GlyphSlot> MakeSlots(const std::vector<GlyphKey>& keys, ChainIndex& chains) {
  std::vector<GlyphSlot> slots(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    GlyphSlot& slot = slots[i];
    slot.key = keys[i];
    slot.next = kNoSlot;
    slot.head = i;
    const int index = KeyIndex(slot.key);
    if (index < 0) continue;
    ChainIndex::Chain& chain = chains.Of(index);
    if (chain.head == kNoSlot) {
      chain.head = i;
    } else {
      slots[chain.last].next = i;
      slot.head = chain.head;
    }
    chain.last = i;
  }
  return slots;
}

// One line's piece of a glyph: where it starts in the chain's rows and how long it is.
struct Piece {
  std::size_t offset;
  std::size_t length;
};

// Cuts a chain's rows into output pieces exactly as the row-by-row take-and-remove does: the
// bytes before the first CR or LF, then that many plus two bytes are removed (one byte when
// there is no CR or LF left, never more than remain).
std::vector<Piece> CutIntoPieces(const std::string& rows) {
  std::vector<Piece> pieces;
  // The next CR and the next LF are looked for apart and remembered: cells may hold either
  // byte, so both count, and each search passes over each byte once.
  std::size_t nextCr = rows.find('\r');
  std::size_t nextLf = rows.find('\n');
  std::size_t cursor = 0;
  while (cursor < rows.size()) {
    if (nextCr < cursor) nextCr = rows.find('\r', cursor);
    if (nextLf < cursor) nextLf = rows.find('\n', cursor);
    const std::size_t p = std::min(nextCr, nextLf);
    if (p == std::string::npos) {
      pieces.push_back({cursor, 0});
      cursor += 1;
    } else {
      pieces.push_back({cursor, p - cursor});
      cursor = std::min(rows.size(), p + 2);
    }
  }
  return pieces;
}

std::string Assemble(const std::vector<GlyphSlot>& slots, MemoryBudget& budget) {
  std::vector<std::vector<Piece>> piecesOfHead(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].head == i && !slots[i].rows.empty()) piecesOfHead[i] = CutIntoPieces(slots[i].rows);
  }
  // The first character decides the number of lines; every slot walks its chain's pieces.
  const std::size_t lineCount = piecesOfHead[slots[0].head].size();
  struct Shown {
    const char* rows;     // the chain head's rendered rows
    const Piece* pieces;  // their pieces, one per line
    std::size_t count;    // pieces that fall within the first character's lines
  };
  std::vector<Shown> shown;  // the slots that contribute anything, in text order
  // The size is known before anything is copied: one allocation, and a request too big for
  // memory is refused here rather than part-way through.
  std::size_t total = 0;
  for (const GlyphSlot& slot : slots) {
    const auto& pieces = piecesOfHead[slot.head];
    if (pieces.empty()) continue;
    const std::size_t count = std::min(pieces.size(), lineCount);
    shown.push_back({slots[slot.head].rows.data(), pieces.data(), count});
    for (std::size_t k = 0; k < count; ++k) {
      if (pieces[k].length > SIZE_MAX - total) throw std::bad_alloc();
      total += pieces[k].length;
    }
  }
  if (lineCount > (SIZE_MAX - total) / 2) throw std::bad_alloc();
  total += lineCount * kLineBreak.size();
  budget.Claim(total);
  std::string art;
  art.reserve(total);
  for (std::size_t k = 0; k < lineCount; ++k) {
    for (const Shown& s : shown) {
      if (k < s.count) art.append(s.rows + s.pieces[k].offset, s.pieces[k].length);
    }
    art += kLineBreak;
  }
  return art;
}

// What one character costs beyond its rows: its slot and key, four hexadecimal digits, its
// chain entry, its piece list, and its place in the lists of shown and left-out characters.
constexpr std::size_t kBytesPerCharacter =
    sizeof(GlyphSlot) + sizeof(GlyphKey) + 4 + 2 * sizeof(ChainIndex::Chain) +
    sizeof(std::vector<Piece>) + 2 * sizeof(std::size_t);

void ClaimPerCharacter(std::size_t characters, MemoryBudget& budget) {
  if (characters > SIZE_MAX / kBytesPerCharacter) throw std::bad_alloc();
  budget.Claim(characters * kBytesPerCharacter);
}

}  // namespace

RenderResult RenderTextArtFrom(ByteSource& font, const std::string& jisText,
                               const std::string& background, const CellPatternTable& table,
                               MemoryBudget& budget) {
  // Every character costs its key, its slot and its share of the assembly's tables, whatever
  // the font holds; a text too long for memory is refused before any of them is made.
  ClaimPerCharacter(jisText.size() / 2, budget);
  const std::vector<GlyphKey> keys = MakeGlyphKeys(jisText);
  ChainIndex chains(keys.size());
  std::vector<GlyphSlot> slots = MakeSlots(keys, chains);
  {
    FontScanner scanner(slots, chains, background, table, budget);
    LineReader reader(font, LineReader::kDefaultBlockSize, &budget);
    std::string_view line;
    while (scanner.WantsEveryLine() ? reader.Next(line) : reader.NextContaining(kStartChar, line)) {
      if (!scanner.Feed(line)) break;
    }
  }
  RenderResult result;
  if (slots.empty() || slots[slots[0].head].rows.empty()) {
    result.characterMissing = true;
    return result;
  }
  for (std::size_t j = 1; j < slots.size(); ++j) {
    if (slots[slots[j].head].rows.empty()) result.leftOut.push_back(j);
  }
  result.art = Assemble(slots, budget);
  return result;
}

RenderResult RenderTextArt(const std::string& jisText, const std::string& /*foreground*/,
                           const std::string& background, const std::string& fontPath,
                           const CellPatternTable& table) {
  // The font is opened before anything else happens; it stays open until the result is ready.
  FontFile font(fontPath);
  MemoryBudget budget;
  return RenderTextArtFrom(font, jisText, background, table, budget);
}

}  // namespace tilemo
