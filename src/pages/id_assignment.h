// Choosing the index page and numbering the pages.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "pages/page_list.h"
#include "platform/console.h"

// Chooses the index page (indexFile, else the input index.htm or index.html in the fewest
// folders, which then becomes indexFile; the file named is added to the set when it is not an
// input; a page that sends the reader on gives way to its target) and gives every page
// without an Id (but those that send the reader on, which have no page of their own)
// the next number from baseId on that no page holds yet (the numbers of the list file are
// passed over). Without an index page baseId itself stays free for the generated section
// contents page. Then warns of every page whose Id an earlier page holds (only the list file
// can give one number twice), and of every page that holds the section contents page's Id.
// Returns the index page, or null when it is to be generated.
PageEntry* assignIds(PageList& pages, PathText& indexFile, std::int16_t baseId,
                     platform::Console& console);

// Writes "■ Id assignments:" and one line "  - <id>: <fileName>" per page.
void printIdAssignments(const PageList& pages, platform::Console& console);
