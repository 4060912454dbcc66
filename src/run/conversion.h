// The conversion run: every input file of the page set becomes one page resource of the
// output, in list order, under the page's Id.
#pragma once

#include "pages/page_list.h"

struct Run;

// Converts every page; afterwards runTitle is the index page's title when there is one.
void convertAll(Run& run);

// Converts the page whose file is open in the run's tokenizer: its title from the head, then
// every token of the body into the page resource. A file without a BODY or FRAMESET start tag
// gets no resource.
void convertPage(Run& run, PageEntry& page);

// Reads the head of the open file up to the BODY or FRAMESET start tag, collecting the page's
// title (the text of the last TITLE element, white space runs as one space). False when the
// file ends first.
bool scanHead(Run& run, PageEntry& page);

// Warns about a page resource that is empty or too large for Tarvo; an empty one gets an LF.
void checkPageSize(Run& run);
