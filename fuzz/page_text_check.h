// The checks of page text that hold for every page the program writes, whatever its HTML.
#pragma once

#include <string_view>

#include "format/font_widths.h"

namespace fuzz {

// Stops the fuzzer unless the bytes are one whole line of page text: they end in their only
// LF and hold at most 255 bytes with it; every link code (byte 17) carries its whole body (an
// optional anchor code of two characters '0'..'z' and ':', then five digits) and every anchor
// mark (byte 1) its two code characters, before the LF; the heading and centring markers
// (bytes 2 and 3) stand only as the line's first byte; and the line is no wider than 555
// pixels in the font, its codes counting nothing.
void checkPageLine(std::string_view line, const FontWidths& widths);

}  // namespace fuzz
