// The list file (-l): fixed Id assignments and the choice of the index page.
//
// A DOS text file; on each line a whole number, optionally marked with '*' as the section
// contents page, white space, and a file name; ';' starts a comment. Every file named is added
// to the page set.
#pragma once

#include <string_view>

#include "cli/options.h"
#include "pages/page_list.h"
#include "platform/console.h"

// Reads the list file at path; may set options.indexFile. Ends the run when the file cannot be
// opened.
void readListFile(std::string_view path, PageList& pages, Options& options,
                  platform::Console& console);
