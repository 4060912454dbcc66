// PageLine: one line of page text taken apart into what Tarvo shows: its style (from the
// marker byte it begins with), its runs of text, and its codes (links, link ends, anchor marks).
//
// Decoding follows the rules of the width measure: a link start carries the 5 bytes of a page
// Id, or 8 when the third byte after it is ':' (an anchor code, ':' and the Id); an anchor mark
// carries a two-character anchor code. A code whose bytes run past the end of its line is
// kept as a code that names nothing. Nothing is rewrapped: a page has exactly the lines stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "res/font_widths.h"

enum class LineStyle {
  Plain,
  Heading1,  // begins with byte 2
  Heading2,  // begins with byte 3 and "<<< ", or continues such a line
  Centred,   // begins with byte 3 otherwise
};

struct PagePiece {
  enum class Kind {
    Text,       // bytes of code page 437, shown as they are
    LinkStart,  // the text up to the next LinkEnd links to page, and to anchor when not 0
    LinkEnd,
    Anchor,     // the place of the page's anchor of this number
  };
  Kind kind = Kind::Text;
  std::string text;         // for Text
  std::int32_t page = -1;   // for LinkStart: the page Id, -1 when the code holds no number
  std::int32_t anchor = 0;  // for LinkStart and Anchor: the anchor number, 0 for none
};

struct PageLine {
  LineStyle style = LineStyle::Plain;
  std::vector<PagePiece> pieces;
  std::size_t length = 0;  // bytes as stored, the LF included
  std::int32_t width = 0;  // display width in pixels with the font given
};

// The number an anchor code stands for: (first - 48) * 75 + (second - 48).
std::int32_t anchorNumber(unsigned char first, unsigned char second);

// The lines of a page. A last line without LF counts as a line all the same.
std::vector<PageLine> decodePage(std::string_view page, const FontWidths& widths);

// The text a line shows, codes left out, as code page 437 bytes.
std::string lineText(const PageLine& line);
