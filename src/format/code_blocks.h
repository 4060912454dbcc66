// Code blocks (PRE) set apart from the prose around them, where the reading does so: a
// browser shows code in a font of its own, Tarvo's pages have one font, so the block is
// indented by four spaces and parted from the text before and after it by empty lines. A
// line of code wider than the page goes on in lines that carry the mark "»" in the indent
// (code never starts a line in it), so a reader sees that they belong to the line above.
#pragma once

#include <string_view>

#include "format/formatter.h"

inline constexpr std::string_view kCodeIndent = "    ";
// The indent of a line on which a line of code goes on: the mark, then a space.
inline constexpr std::string_view kCodeGoesOn = "  \xAF ";

// Begins a code block whose first line and further lines would have these prefixes: they get
// the code's indent, the lines that go on the mark; its empty lines before its first line are
// not written (the empty line before the block stands for them).
void startCodeBlock(Formatter& formatter, Text first, Text continuation);

// Ends a code block: the prefixes are those of the text around it again, and its empty lines
// at its end are not written (the empty line after the block stands for them).
void endCodeBlock(Formatter& formatter);
