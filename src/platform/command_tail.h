// The raw command tail: the text of the command line after the program's own name.
//
// On Windows, as on DOS, the system keeps the command line as it was given, and the program
// splits the tail itself. A POSIX system hands a program only its arguments, already split:
// there is no tail, and the program rebuilds one from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The tail of the process's command line, or nothing on a system that keeps none.
std::optional<std::string> rawCommandTail();

// The tail of a Windows command line: what follows the program's name, which runs up to the
// first space or tab outside double quotes (as the C runtime reads it). The tail keeps its
// leading blanks.
std::string commandTailOf(std::string_view commandLine);

}  // namespace platform
