// Reading the options and file names from the argument list.
#pragma once

#include "cli/argument_list.h"
#include "run/options.h"
#include "pages/page_list.h"
#include "platform/console.h"

// Visits arguments 1 to argumentCount in order: option groups set the options (letters in any
// case, several in one group; the letters that take an argument take the following arguments
// in their order), everything else is a file name and is added to the pages, and so is every
// name that a wild card produced, even one beginning with '-' or '?'. Ends the run at
// the first faulty option; '?' shows the usage text.
void parseOptions(ArgumentList& arguments, Options& options, PageList& pages,
                  platform::Console& console);
