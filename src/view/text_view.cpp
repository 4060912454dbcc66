/*
 * Turns one decoded line into terminal text: a prefix for the line's style, then its pieces in
 * stored order. Only text pieces go through the code page conversion; links and anchors are
 * written as bracketed codes around them.
 */
#include "view/text_view.h"

#include "view/utf8_text.h"

namespace {

const char* stylePrefix(LineStyle style) {
  switch (style) {
    case LineStyle::Heading1:
      return "[H1] ";
    case LineStyle::Heading2:
      return "[H2] ";
    case LineStyle::Centred:
      return "[centre] ";
    case LineStyle::Plain:
      break;
  }
  return "";
}

}  // namespace

std::string lineAsText(const PageLine& line) {
  std::string text = stylePrefix(line.style);
  for (const PagePiece& piece : line.pieces) {
    switch (piece.kind) {
      case PagePiece::Kind::Text:
        text += utf8FromCodePage437(piece.text);
        break;
      case PagePiece::Kind::LinkStart:
        text += "[link ";
        // A negative page marks a link code without a page number, and anchor 0 a link without an
        // anchor.
        text += piece.page < 0 ? "?" : std::to_string(piece.page);
        if (piece.anchor != 0) {
          // Appended in two steps: GCC 12 sees an overlap that is not there in "#" + string.
          text += '#';
          text += std::to_string(piece.anchor);
        }
        text += "]";
        break;
      case PagePiece::Kind::LinkEnd:
        text += "[/link]";
        break;
      case PagePiece::Kind::Anchor:
        text += "[anchor " + std::to_string(piece.anchor) + "]";
        break;
    }
  }
  return text;
}
