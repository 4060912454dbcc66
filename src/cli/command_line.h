// The program's own splitting of its command line into the ArgumentList.
//
// The system hands the program its arguments already split. Each one that names an existing
// file or directory is taken as it stands: only a text that names no file can be a wild-card
// pattern or a backquoted command of the program's own. Every other argument is written back as
// a piece of a raw DOS command tail (`quoteForTail`) and split by the DOS rules: quotes,
// backslash escapes, braces, wild cards and backquoted commands. A system that keeps the command
// line as it was given (Windows) has its raw tail split whole instead, as on DOS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/argument_list.h"
#include "platform/console.h"

// The command line could not be expanded. The program writes its own path and the message to
// standard error and ends with exit code 255, before its banner.
struct ExpansionFailure {
  std::string message;  // such as ": Error during backquote substitution."
};

// Builds the argument list from the system's arguments (arguments[0] is the program's path).
// Throws ExpansionFailure.
ArgumentList expandCommandLine(const std::vector<std::string>& arguments,
                               platform::Console& console);

// One argument as a piece of a raw command tail that the split gives back unchanged: verbatim
// unless it is empty or holds a byte 0..32, a quote of any kind or a brace; then between
// double quotes, with a backslash before each double quote and before each apostrophe or
// backquote that directly follows a backslash, and the backslashes at its end after the
// closing quote.
std::string quoteForTail(std::string_view argument);

// Splits a raw command tail, up to its first CR, appending to the list. A tail without a CR is
// split as if one ended it.
void splitCommandTail(std::string_view tail, ArgumentList& list, platform::Console& console);
