/*
 * Turns text into character art from the bytes of a BDF font in one pass over the font's lines.
 * The text's bytes become hex keys, one Slot per four digits, and slots with equal keys are
 * chained so that one glyph fills them all. Flags carried from line to line tell whether a wanted
 * glyph and its bitmap are open. After the pass the slots' rows are joined line by line, with the
 * first slot setting the height.
 */
#include "plain_render.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace tilemo::reference {

namespace {

// The lead byte ranges of Shift_JIS. The byte after a lead byte can equal an ASCII letter, so
// Contains steps over the two together.
bool IsLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// A match may start only where a character starts: walk the line a character at a time.
bool Contains(const std::string& line, const std::string& needle) {
  for (std::size_t i = 0; i + needle.size() <= line.size();
       i += IsLead(static_cast<unsigned char>(line[i])) ? 2 : 1) {
    if (line.compare(i, needle.size(), needle) == 0) return true;
  }
  return false;
}

// "BBX %d" from the line's first character; values beyond int saturate.
bool ScanWidth(const std::string& line, long long& width) {
  // BBX has to open the line here, though the caller's Contains finds it anywhere; a line with BBX
  // further in leaves the width as it was.
  if (line.compare(0, 3, "BBX") != 0) return false;
  std::size_t i = 3;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  long long sign = 1;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) sign = line[i++] == '-' ? -1 : 1;
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
  long long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    // Clamping at each digit keeps the next multiplication by ten well inside long long, however
    // many digits follow.
    if (value > INT_MAX) value = INT_MAX;
  }
  width = sign * value;
  return true;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Slot {
  std::string key;
  std::string rows;
  // Index of the next slot with the same key, -1 at the chain's end.
  long next = -1;
  bool done = false;
};

}  // namespace

std::vector<std::string> TextModeLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (const char c : bytes) {
    if (c == '\x1a') break;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

PlainResult PlainRender(const std::string& fontBytes, const std::string& jisText,
                        const std::string& foreground, const std::string& background) {
  // Keys: every byte as "%x", run together, cut into groups of four.
  std::string hex;
  for (const char c : jisText) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    hex += digits;
  }
  // "%x" does not pad, so a byte below 0x10 adds one digit and shifts the later groups. Bytes 0x24
  // 0x22 give the key 2422; up to three digits left at the end make no slot.
  std::vector<Slot> slots(hex.size() / 4);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i].key = hex.substr(4 * i, 4);
  // Chains: a repeated key hangs off the end of its first occurrence's chain.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (slots[j].key == slots[i].key) {
        std::size_t last = j;
        while (slots[last].next >= 0) last = static_cast<std::size_t>(slots[last].next);
        slots[last].next = static_cast<long>(i);
        // Stopping at the first occurrence keeps one chain per key: for keys A, B, A, A slot 0
        // leads to 2 and 2 to 3.
        break;
      }
    }
  }
  std::string table[16];
  for (int v = 0; v < 16; ++v) {
    for (int bit = 3; bit >= 0; --bit) table[v] += (v >> bit & 1) ? foreground : background;
  }

  bool inGlyph = false, inBitmap = false, haveWidth = false;
  std::size_t matched = 0;
  long long width = 0;
  // BITMAP is tested last in the loop, so its own line is not rendered as a row. The width
  // outlives ENDCHAR: a glyph without a readable BBX uses the last one read.
  for (const std::string& line : TextModeLines(fontBytes)) {
    if (inGlyph && Contains(line, "BBX ")) {
      long long w;
      if (ScanWidth(line, w)) width = w, haveWidth = true;
    }
    if (inBitmap) {
      if (Contains(line, "ENDCHAR")) {
        inGlyph = inBitmap = false;
        for (long j = static_cast<long>(matched); j >= 0; j = slots[static_cast<std::size_t>(j)].next) {
          slots[static_cast<std::size_t>(j)].done = true;
        }
        bool all = true;
        for (const Slot& slot : slots) all = all && slot.done;
        if (all) break;
        continue;
      }
      // The trim cuts only the row just rendered: the fill up to a whole byte, 8 - w below 8.
      long long cells = 0;
      // Width 5 cuts 3 cells, 12 cuts 4 and 16 none. A row F8 at width 5 is eight cells, of which
      // the five foreground ones stay.
      if (haveWidth) cells = width < 8 ? 8 - width : (8 - width % 8) % 8;
      for (long j = static_cast<long>(matched); j >= 0; j = slots[static_cast<std::size_t>(j)].next) {
        std::string row;
        for (const char c : line) {
          if (DigitValue(c) >= 0) row += table[DigitValue(c)];
        }
        const unsigned long long trim = static_cast<unsigned long long>(cells) * background.size();
        row.resize(trim >= row.size() ? 0 : row.size() - trim);
        slots[static_cast<std::size_t>(j)].rows += row + "\r\n";
      }
    }
    if (Contains(line, "STARTCHAR ")) {
      for (std::size_t i = 0; i < slots.size(); ++i) {
        // Equal keys are finished together, so the first unfinished match is the head of its
        // chain, where the walks above must start.
        if (!slots[i].done && Contains(line, "STARTCHAR " + slots[i].key)) {
          matched = i;
          inGlyph = true;
          break;
        }
      }
    }
    if (inGlyph && Contains(line, "BITMAP")) inBitmap = true;
  }

  PlainResult result;
  if (slots.empty() || slots[0].rows.empty()) {
    result.characterMissing = true;
    return result;
  }
  for (std::size_t j = 1; j < slots.size(); ++j) {
    if (slots[j].rows.empty()) result.leftOut.push_back(j);
  }
  // Take and remove, with a cursor standing for the removed front of each slot's rows.
  std::vector<std::size_t> removed(slots.size(), 0);
  // The first slot's rows decide the height: taller glyphs are cut off, and a shorter one adds
  // nothing once used up.
  while (removed[0] < slots[0].rows.size()) {
    for (std::size_t j = 0; j < slots.size(); ++j) {
      const std::string& rows = slots[j].rows;
      const std::size_t left = rows.size() - removed[j];
      const std::size_t at = rows.find_first_of("\r\n", removed[j]);
      const long long p = at == std::string::npos ? -1 : static_cast<long long>(at - removed[j]);
      result.art.append(rows, removed[j], static_cast<std::size_t>(p < 0 ? 0 : p));
      // Two more than the text, for CR LF. The limit keeps the cursor within the rows, without
      // which the subtraction for `left` would wrap.
      removed[j] += std::min<std::size_t>(static_cast<std::size_t>(p + 2 < 0 ? 0 : p + 2), left);
    }
    result.art += "\r\n";
  }
  return result;
}

}  // namespace tilemo::reference
