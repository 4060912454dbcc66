// Running another program and waiting for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace platform {

// Runs the program at the program path (mapped like every other path; relative to the working
// directory, never looked up in a search path) with the arguments, its standard output going
// into the open file and its standard input and standard error the program's own, and waits
// until it ends. The program's own standard output is not touched. Returns 0 once the program
// has run, whatever its exit code, or the system's error number when it could not be started
// (it does not exist, or is no program that can be run).
int runWithOutputInto(std::string_view program, const std::vector<std::string>& arguments,
                      const FileHandle& output);

}  // namespace platform
