// Sub-headings (H3 to H6) that read as headings: where the reading underlines them, the
// heading's text is followed by a line of box-drawing characters as wide as the heading's
// widest line, double for H3 and single for H4 to H6. H1 and H2 keep Tarvo's own two heading
// styles, and a page's other level-3 headings (BIG) stay plain lines.
#pragma once

#include <cstdint>

#include "format/formatter.h"

// The byte (code page 437) that underlines a heading of this level (3 to 6), 0 for none.
char subHeadingRule(std::int16_t level);

// Writes the line under the heading whose lines the formatter has just written: the rule byte
// repeated to the width of the widest of them (formatter.widestLine), at least once and no
// wider than the page. Nothing when the heading wrote no line with a width.
void writeHeadingRule(Formatter& formatter, char rule);
