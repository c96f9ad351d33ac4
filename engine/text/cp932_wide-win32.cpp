#include "text/cp932_wide.h"

#include <windows.h>

#include <climits>
#include <new>

#include "text/cp932_chars.h"

namespace tilemo {

namespace {

constexpr UINT kCp932 = 932;

// The conversion functions count in int; a longer text goes through them in pieces of at most
// this many units, each ending on a character boundary.
constexpr std::size_t kMaxPiece = INT_MAX;

// The end of the piece of bytes that starts at `start`: at most `limit` bytes, never splitting a
// double-byte character.
std::size_t Cp932PieceEnd(const std::string& bytes, std::size_t start, std::size_t limit) {
  if (bytes.size() - start <= limit) return bytes.size();
  std::size_t end = start;
  for (;;) {
    const std::size_t length = IsCp932LeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
    if (end + length - start > limit) break;
    end += length;
  }
  // A limit of one byte (tests only) still takes a double-byte character whole.
  return end > start ? end : start + 2;
}

// The same for UTF-16, never splitting a surrogate pair.
std::size_t WidePieceEnd(const std::wstring& wide, std::size_t start, std::size_t limit) {
  if (wide.size() - start <= limit) return wide.size();
  std::size_t end = start + limit;
  if (limit > 1 && wide[end - 1] >= 0xD800 && wide[end - 1] <= 0xDBFF) --end;
  return end;
}

}  // namespace

bool Cp932ToWidePieces(const std::string& bytes, std::wstring& wide, std::size_t pieceLimit) {
  wide.clear();
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = Cp932PieceEnd(bytes, start, pieceLimit);
    const int size = static_cast<int>(end - start);  // at most kMaxPiece
    const int needed =
        MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data() + start, size, nullptr, 0);
    if (needed <= 0) return false;
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(needed));
    if (MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data() + start, size, wide.data() + at,
                            needed) != needed) {
      return false;
    }
    start = end;
  }
  return true;
}

std::string WideToCp932Pieces(const std::wstring& wide, std::size_t pieceLimit, bool* lostCharacters) {
  std::string bytes;
  if (lostCharacters != nullptr) *lostCharacters = false;
  for (std::size_t start = 0; start < wide.size();) {
    const std::size_t end = WidePieceEnd(wide, start, pieceLimit);
    const int size = static_cast<int>(end - start);  // at most kMaxPiece
    const int needed = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data() + start, size,
                                           nullptr, 0, "?", nullptr);
    // Every UTF-16 unit has a form ('?' at worst), so no count means no memory.
    if (needed <= 0) throw std::bad_alloc();
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(needed));
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data() + start, size, bytes.data() + at,
                        needed, "?", &usedDefault);
    if (usedDefault && lostCharacters != nullptr) *lostCharacters = true;
    start = end;
  }
  return bytes;
}

bool Cp932ToWide(const std::string& bytes, std::wstring& wide) {
  return Cp932ToWidePieces(bytes, wide, kMaxPiece);
}

std::string WideToCp932(const std::wstring& wide, bool* lostCharacters) {
  return WideToCp932Pieces(wide, kMaxPiece, lostCharacters);
}

}  // namespace tilemo
