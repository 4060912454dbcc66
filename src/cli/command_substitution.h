// Backquoted commands on the command line.
#pragma once

#include <string_view>

#include "cli/argument_list.h"
#include "platform/console.h"

// text begins and ends with a backquote: runs the command between them and appends one
// argument per line of its output. Throws ExpansionFailure when the command cannot be run.
void substituteCommand(std::string_view text, ArgumentList& list, platform::Console& console);
