// The page as readable text for a terminal: UTF-8, one line for each stored line, the codes
// written out in brackets.
//
//   [H1] and [H2]       a line of a level-1 or level-2 heading
//   [centre]            a centred line
//   [link 15002#3]      the start of a link to page 15002, anchor 3 (no "#" part without anchor)
//   [/link]             the end of a link
//   [anchor 3]          the place of anchor 3
//
// A link start whose code holds no page number shows as [link ?].
#pragma once

#include <string>
#include <vector>

#include "view/page_lines.h"

// The text of one line, in UTF-8, without line end.
std::string lineAsText(const PageLine& line);
