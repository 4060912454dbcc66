// What the Windows side of running a program offers beyond process.h: a Windows program is
// started with one command line, which it splits itself.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace platform {

// The argument as a piece of a command line that the C runtime's splitting gives back whole:
// as it stands unless it is empty or holds a blank or a double quote; then between double
// quotes, with a backslash before each double quote and the backslashes that precede a double
// quote (the closing one included) doubled.
std::string quoteForCommandLine(std::string_view argument);

// Runs the program at the program path (never looked up in a search path) with the command
// line as it stands, its standard output going into the open file and its standard input and
// standard error the program's own, and waits until it ends. Returns 0 once it has run,
// whatever its exit code, or the system's error number when it could not be started.
int runCommandLineWithOutputInto(std::string_view program, std::string_view commandLine,
                                 const FileHandle& output);

}  // namespace platform
