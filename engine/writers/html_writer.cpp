#include "writers/html_writer.h"

#include <string>


namespace tilemo {

void HtmlWriter::Write(const ArtDocument& document, const std::vector<const PixelRows*>& blocks, SinkWriter& out) {
  const std::string title = MarkupEscaped(document.title);
  std::string head = "<!DOCTYPE html>\n<html lang=\"" + MarkupEscaped(document.lang) +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title + "</title>\n<style>\n";
  // Each cell an inline block of one width, so cells of any width keep to their columns.
  head += "pre.art{font-family:monospace;line-height:1;margin:0;padding:0}\n";
  head += "pre.art i{font-style:normal;display:inline-block;width:" + std::to_string(cellColumns_) +
          "ch;text-align:center;overflow:hidden;vertical-align:top}\n";
  if (document.palette.blank) head += "pre.art{background:" + HexColor(*document.palette.blank) + "}\n";
  if (document.palette.inkGiven) {
    for (std::size_t k = 0; k < document.palette.inks.size(); ++k) {
      head += ".k" + std::to_string(k) + "{color:" + HexColor(document.palette.inks[k]) + "}\n";
    }
  }
  head += "</style>\n</head>\n<body>\n<pre class=\"art\" role=\"img\" aria-label=\"" + title + "\">";
  out.Append(head);
  std::string cell;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (b > 0) out.Append("\n");
    cells_.ForEachCell(
        *blocks[b],
        [&](const ArtCell& art) {
          cell = "<i";
          if (art.ink && document.palette.inkGiven) {
            const std::size_t k = art.drawer < document.palette.inkOf.size() ? document.palette.inkOf[art.drawer] : 0;
            cell += " class=\"k" + std::to_string(k) + "\"";
          }
          cell += '>';
          cell += MarkupEscaped(art.text);
          cell += "</i>";
          out.Append(cell);
        },
        [&] { out.Append("\n"); });
  }
  out.Append("</pre>\n</body>\n</html>\n");
}

std::optional<std::size_t> HtmlWriter::Bytes(const ArtDocument&, const std::vector<const PixelRows*>&) {
  // Known only by making the page twice, which would take twice as long: a sink that keeps it
  // grows as it comes.
  return std::nullopt;
}


}  // namespace tilemo
