// FontWidths: the width in pixels of every character of Tarvo's font, indexed by byte value.
//
// Every entry is 8 until the host's font is loaded; a run that cannot read the font keeps
// those widths, so wrapping still works with a fixed-width font.
#pragma once

#include <array>
#include <cstdint>

struct FontWidths {
  static constexpr std::uint8_t defaultWidth = 8;

  FontWidths() { widths.fill(defaultWidth); }

  std::uint8_t operator[](unsigned char c) const { return widths[c]; }

  std::array<std::uint8_t, 256> widths;
};
