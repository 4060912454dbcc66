// The list file (-l): fixed Id assignments and the choice of the index page.
//
// A DOS text file; on each line a whole number, optionally marked with '*' as the section
// contents page, white space, and a file name; ';' starts a comment. Every file named is added
// to the page set.
#pragma once

#include <string_view>

#include "base/short_text.h"
#include "pages/page_list.h"
#include "platform/console.h"

// Reads the list file at path; the first line marked with '*' sets indexFile when it is still
// empty. Ends the run when the file cannot be opened.
void readListFile(std::string_view path, PageList& pages, PathText& indexFile,
                  platform::Console& console);
