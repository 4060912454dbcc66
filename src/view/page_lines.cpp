/*
 * Splits a page at its LFs and takes every line apart into styled pieces. decodePage hands the
 * lines one by one to decodeLine, along with the inHeading2 flag that lives across lines, so a
 * page has to be decoded in order from its start. anchorNumber gives links and anchor marks the
 * same numbering, which lets a link's anchor be looked up among a page's marks.
 */
#include "view/page_lines.h"

#include "format/page_text.h"

namespace {

// The page Id of the five digits, or -1 when they are not five decimal digits.
std::int32_t pageNumber(std::string_view digits) {
  // Five digits reach 99999, more than a 16-bit page Id holds, so a caller has to check the range
  // before narrowing.
  if (digits.size() != 5) return -1;
  std::int32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

void appendText(PageLine& line, char c) {
  if (line.pieces.empty() || line.pieces.back().kind != PagePiece::Kind::Text) {
    line.pieces.push_back(PagePiece{});
  }
  line.pieces.back().text += c;
}

PageLine decodeLine(std::string_view bytes, bool& inHeading2, const FontWidths& widths) {
  PageLine line;
  line.width = textWidth(bytes, widths);
  std::size_t i = 0;
  if (!bytes.empty() && bytes[0] == kHeading1Marker) {
    line.style = LineStyle::Heading1;
    ++i;
  } else if (!bytes.empty() && bytes[0] == kHeading2Marker) {
    if (bytes.substr(1).starts_with("<<< ")) inHeading2 = true;
    line.style = inHeading2 ? LineStyle::Heading2 : LineStyle::Centred;
    ++i;
  }
  // A line of another style, an empty one included, ends the heading: a byte 3 line after it is
  // Centred unless it begins with "<<< " itself.
  if (line.style != LineStyle::Heading2) inHeading2 = false;

  for (; i < bytes.size(); ++i) {
    char c = bytes[i];
    switch (c) {
      case kLinkStart: {
        std::size_t length = codeLength(bytes, i);
        // substr stops at the line's end, so a body shorter than length - 1 means a code cut off,
        // and the link keeps page -1 and anchor 0.
        std::string_view body = bytes.substr(i + 1, length - 1);
        PagePiece link{PagePiece::Kind::LinkStart, {}, -1, 0};
        if (body.size() == length - 1) {
          if (body.size() == 8) {
            link.anchor = anchorNumber(static_cast<unsigned char>(body[0]),
                                       static_cast<unsigned char>(body[1]));
            // For "0::15001" the anchor is (48 - 48) * 75 + (58 - 48) = 10, and dropping three
            // bytes leaves "15001".
            body.remove_prefix(3);
          }
          link.page = pageNumber(body);
        }
        line.pieces.push_back(link);
        // Stops on the code's last byte, since the loop's ++i takes the step past it.
        i += length - 1;
        break;
      }
      case kAnchorMark: {
        std::size_t length = codeLength(bytes, i);
        PagePiece anchor{PagePiece::Kind::Anchor, {}, -1, 0};
        if (i + 2 < bytes.size()) {
          anchor.anchor = anchorNumber(static_cast<unsigned char>(bytes[i + 1]),
                                       static_cast<unsigned char>(bytes[i + 2]));
        }
        line.pieces.push_back(anchor);
        i += length - 1;
        break;
      }
      case kLinkEnd:
        line.pieces.push_back(PagePiece{PagePiece::Kind::LinkEnd, {}, -1, 0});
        break;
      case kBracketEscape:
      case kHeading1Marker:
      case kHeading2Marker:
        break;  // no width and nothing to show
      default:
        appendText(line, c);
    }
  }
  return line;
}

}  // namespace

std::int32_t anchorNumber(unsigned char first, unsigned char second) {
  return (static_cast<std::int32_t>(first) - 48) * 75 + (static_cast<std::int32_t>(second) - 48);
}

std::vector<PageLine> decodePage(std::string_view page, const FontWidths& widths) {
  std::vector<PageLine> lines;
  bool inHeading2 = false;
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    // The LF counts in length but is not decoded; one that ends the page starts no further line.
    std::size_t next = end == std::string_view::npos ? page.size() : end + 1;
    std::string_view bytes = page.substr(start, (end == std::string_view::npos ? page.size() : end) - start);
    PageLine line = decodeLine(bytes, inHeading2, widths);
    line.length = next - start;
    lines.push_back(std::move(line));
    start = next;
  }
  return lines;
}

std::string lineText(const PageLine& line) {
  std::string text;
  for (const PagePiece& piece : line.pieces) {
    if (piece.kind == PagePiece::Kind::Text) text += piece.text;
  }
  return text;
}
