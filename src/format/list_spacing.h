// How a list is spaced: which of its items begin with an empty line, and whether the list
// itself is parted from the text around it by empty lines.
//
// byItems is the spacing of the classic reading: a term (DT) and every numbered item begin
// with an empty line, a bulleted item only in an outermost list, and every list, nested or
// not, ends with one. byBlocks is a browser's: an item has no empty line of its own, so a
// list whose items hold no block (every navigation list) has none between its items, while
// the paragraphs inside items bring theirs; only an outermost list is parted from the text
// before and after it.
#pragma once

#include <cstdint>

enum class ListSpacing { byItems, byBlocks };

enum class ListItemKind { term, numbered, bulleted };

// Whether an item of this kind at this list depth (1 for an outermost list) begins with an
// empty line.
bool itemBeginsWithGap(ListSpacing spacing, ListItemKind kind, std::int16_t depth);

// Whether a list at this depth begins after an empty line: the line before it ends there.
bool listBeginsWithGap(ListSpacing spacing, std::int16_t depth);

// Whether a list at this depth ends with an empty line.
bool listEndsWithGap(ListSpacing spacing, std::int16_t depth);
