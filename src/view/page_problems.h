// The problems a viewer finds in the pages it shows, each of which Tarvo would show wrongly or
// not at all: a link to a page that no file of the chain holds, a link to an anchor that its
// page does not mark, a page too large for Tarvo, a line longer than 255 bytes or wider than
// the 555 pixels of a page, a page cut off by the end of its file. A link is named by its text
// on its line: the page holds no more of the href it was made from than its target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/page_set.h"

struct PageProblem {
  std::int16_t page = 0;
  std::string file;     // the file of the chain that holds the page, empty when not known
  std::string message;  // "line 3: link "Keys" to page 15009, which no resource file holds", UTF-8
};

// The problems of every page of the set, page by page in the set's order, line by line.
std::vector<PageProblem> findProblems(const PageSet& set);

// "page 15001 (pagepak.res), line 3: ..." as the viewer reports it.
std::string describe(const PageProblem& problem);
