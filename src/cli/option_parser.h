// Reading the options and file names from the argument list.
#pragma once

#include <cstdint>
#include <string_view>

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

// Ends the run for an option's number outside the range it takes, and says the range:
// "Argument to `-s' has an impossible value (must be 1 to 32767)."
[[noreturn]] void argumentOutOfRange(char letter, std::int64_t lowest, std::int64_t highest,
                                     platform::Console& console);

// Ends the run for a faulty command line: the message, then the line that says where the
// options are explained ("Try `pagepak --help' for the options.").
[[noreturn]] void commandLineError(std::string_view message, platform::Console& console);
