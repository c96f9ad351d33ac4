/*
 * Keeps descriptions of installed font faces as text and decides which files must be described
 * anew. ReadFaceCache splits the text into lines and fields and rebuilds the entries; FacesOfFiles
 * matches them against a fresh listing and calls describe for the rest; WriteFaceCache turns the
 * updated entries back into text. The writing and reading helpers mirror each other, so a change
 * to the field order or escapes on one side needs the same change on the other, and a new version
 * line. The only state is the cache vector the caller passes in, which FacesOfFiles replaces.
 */
#include "catalog/face_cache.h"

#include <map>
#include <optional>
#include <utility>

namespace tilemo {

namespace {

// The first line: a cache of another layout, or of another rule for names, is made again.
constexpr std::string_view kVersionLine = "tilemo installed faces 1";

// '%' is escaped as well, so that a name that already holds "%09" comes back unchanged: it is
// written as "%2509".
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\t': escaped += "%09"; break;
      case '\n': escaped += "%0A"; break;
      case '\r': escaped += "%0D"; break;
      case '%': escaped += "%25"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Undoes Escaped and accepts only the four codes it writes. A '%' with fewer than two characters
// after it gives a shorter code that matches none of them, so it fails too.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    const std::string_view code = text.substr(i + 1, 2);
    if (code == "09") plain += '\t';
    else if (code == "0A") plain += '\n';
    else if (code == "0D") plain += '\r';
    else if (code == "25") plain += '%';
    else return std::nullopt;
    i += 2;
  }
  return plain;
}

// Gives one part more than there are separators, so even empty text yields one empty part and
// fields[0] can be read unchecked. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Decimal digits only, without sign or spaces. Twenty digits is the length of the largest 64-bit
// value; 18446744073709551616, one past it, wraps to 0, and 0 / 10 no longer matches the digits
// before.
std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t next = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (next / 10 != number) return std::nullopt;  // past 64 bits
    number = next;
  }
  return number;
}

// The count goes first because three lists follow one another on a line with nothing else to end
// them: A and B become "2", "A", "B", and an empty list just "0".
void AddNames(std::string& line, const std::vector<std::string>& names) {
  line += "\t" + std::to_string(names.size());
  for (const std::string& name : names) line += "\t" + Escaped(name);
}

// Reads a count and that many names from fields at `at`; false when they are not there.
bool ReadNames(const std::vector<std::string_view>& fields, std::size_t& at, std::vector<std::string>& names) {
  if (at >= fields.size()) return false;
  const auto count = Number(fields[at++]);
  // Bounds the loop below, which indexes fields without further checks.
  if (!count || *count > fields.size() - at) return false;
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto name = Unescaped(fields[at++]);
    if (!name) return false;
    names.push_back(std::move(*name));
  }
  return true;
}

// A face line: "face", the index, the file's faces, glyphs, format, scalable, regular, then
// the families, styles and styled names, each a count and the names.
std::optional<InstalledFace> ReadFace(const std::vector<std::string_view>& fields, const std::string& path) {
  if (fields.size() < 7 || fields[0] != "face") return std::nullopt;
  const auto index = Number(fields[1]), faces = Number(fields[2]), glyphs = Number(fields[3]);
  const auto format = Unescaped(fields[4]);
  if (!index || *index > 0xFFFF || !faces || *faces > 0x10000 || !glyphs || *glyphs > 0xFFFFFFFF || !format ||
      (fields[5] != "0" && fields[5] != "1") || (fields[6] != "0" && fields[6] != "1")) {
    return std::nullopt;
  }
  InstalledFace face;
  face.path = path;
  face.faceIndex = static_cast<int>(*index);
  face.info.faces = static_cast<long>(*faces);
  face.info.glyphs = static_cast<long>(*glyphs);
  face.info.format = *format;
  face.info.scalable = fields[5] == "1";
  face.info.regular = fields[6] == "1";
  std::size_t at = 7;
  // The lists are read in the order they were written, each moving at past itself; fields left
  // over make the line malformed.
  if (!ReadNames(fields, at, face.info.families) || !ReadNames(fields, at, face.info.styles) ||
      !ReadNames(fields, at, face.info.styledNames) || at != fields.size()) {
    return std::nullopt;
  }
  return face;
}

}  // namespace

std::string WriteFaceCache(const std::vector<CachedFile>& files) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const CachedFile& cached : files) {
    text += "file\t" + Escaped(cached.file.path) + "\t" + std::to_string(cached.file.size) + "\t" +
            std::to_string(cached.file.modified) + "\n";
    // The face's path is not written: ReadFace takes it from the file line above.
    for (const InstalledFace& face : cached.faces) {
      std::string line = "face\t" + std::to_string(face.faceIndex) + "\t" + std::to_string(face.info.faces) + "\t" +
                         std::to_string(face.info.glyphs) + "\t" + Escaped(face.info.format) + "\t" +
                         (face.info.scalable ? "1" : "0") + "\t" + (face.info.regular ? "1" : "0");
      AddNames(line, face.info.families);
      AddNames(line, face.info.styles);
      AddNames(line, face.info.styledNames);
      text += line + "\n";
    }
  }
  return text;
}

std::vector<CachedFile> ReadFaceCache(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\n');
  // The last part is empty only when the text ends with a line end, so a text cut off within a
  // line is refused.
  if (lines.empty() || lines.front() != kVersionLine || !lines.back().empty()) return {};
  lines.pop_back();  // after the last line end
  std::vector<CachedFile> files;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '\t');
    if (fields[0] == "file") {
      const auto path = fields.size() == 4 ? Unescaped(fields[1]) : std::nullopt;
      const auto size = fields.size() == 4 ? Number(fields[2]) : std::nullopt;
      const auto modified = fields.size() == 4 ? Number(fields[3]) : std::nullopt;
      if (!path || !size || !modified) return {};
      files.push_back({{*path, *size, *modified}, {}});
      continue;
    }
    // A face line needs a file line before it to belong to. Lines of any other kind also get here,
    // and ReadFace refuses them.
    if (files.empty()) return {};
    auto face = ReadFace(fields, files.back().file.path);
    if (!face) return {};
    files.back().faces.push_back(std::move(*face));
  }
  return files;
}

CachedFaces FacesOfFiles(const std::vector<ListedFile>& files, std::vector<CachedFile>& cache,
                         const std::function<std::vector<InstalledFace>(const std::string& path)>& describe) {
  std::map<std::string, CachedFile*> byPath;
  // These pointers go into the caller's vector, so it must not grow or shrink until the loop over
  // files is done.
  for (CachedFile& cached : cache) byPath[cached.file.path] = &cached;
  CachedFaces result;
  std::vector<CachedFile> now;
  for (const ListedFile& file : files) {
    const auto known = byPath.find(file.path);
    if (known != byPath.end() && known->second->file.size == file.size && known->second->file.modified == file.modified) {
      now.push_back(std::move(*known->second));
      // The entry has been moved from, so a path listed twice must not find it again; the second
      // is described anew.
      byPath.erase(known);
    } else {
      // Kept even when describe finds no faces, so that an unchanged file without any is not
      // opened on the next run.
      now.push_back({file, describe(file.path)});
      result.described = true;
    }
    for (const InstalledFace& face : now.back().faces) result.faces.push_back(face);
  }
  // A file gone from the folders leaves the cache too.
  result.described = result.described || now.size() != cache.size();
  // Must follow the size comparison, which needs the old count.
  cache = std::move(now);
  return result;
}

}  // namespace tilemo
