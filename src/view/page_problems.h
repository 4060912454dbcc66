// The problems a viewer finds in the pages it shows, each of which Tarvo would show wrongly or
// not at all: a link to a page that no file of the chain holds, a link to an anchor that its
// page does not mark, a page larger than the limit (65000 bytes, the most Tarvo shows, or a
// smaller one such as the 32000 of Tarvo 1.0.2.3 and before), a line longer than 255 bytes or
// wider than the 555 pixels of a page, a page cut off by the end of its file. A page of 32001
// to 65000 bytes within the limit is a note, not a problem: Tarvo 1.0.2.3 and before cannot
// show it. A link is named by its text on its line: the page holds no more of the href it was
// made from than its target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/page_text.h"
#include "view/page_set.h"

struct PageProblem {
  std::int16_t page = 0;
  std::string file;     // the file of the chain that holds the page, empty when not known
  std::string message;  // "line 3: link "Keys" to page 15009, which no resource file holds", UTF-8
  bool note = false;    // what only an older Tarvo shows wrongly
  std::size_t line = 0;  // the line it is on, from 1; 0 for the page as a whole
};

// The problems and notes of every page of the set, page by page in the set's order, line by
// line. sizeLimit is the largest page that counts as whole, from 2000 to 65000.
std::vector<PageProblem> findProblems(const PageSet& set, std::int32_t sizeLimit = kPageSizeLimit);

// "page 15001 (pagepak.res), line 3: ..." as the viewer reports it.
std::string describe(const PageProblem& problem);
