// Backquoted commands on the command line.
#pragma once

#include <string_view>

#include "cli/argument_list.h"
#include "base/short_text.h"
#include "platform/console.h"

// text begins and ends with a backquote: runs the command between them and appends one
// argument per line of its output. Throws ExpansionFailure when the command cannot be run.
void substituteCommand(std::string_view text, ArgumentList& list, platform::Console& console);

// The directory that holds a command's output while it runs, from the value of TEMP (empty
// when unset): the value cut to 127 bytes; the system's default directory (unsetDirectory)
// when that is empty or longer than 100 bytes; else the value with a '\' appended unless it
// ends in ':' or '\'.
PathText temporaryDirectory(std::string_view tempValue, std::string_view unsetDirectory);

// Appends one argument per line of a command's output: CR bytes are dropped, LF ends an
// argument (an empty one too), a line longer than an argument holds is left out (the list
// records it), and a last line without LF counts when it is not empty.
void appendOutputLines(std::string_view output, ArgumentList& list);
