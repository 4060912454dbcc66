// The program driver: the banner, the options, and the phases of a conversion in their order.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// Runs the whole program on its arguments (argv[0] first) and returns the exit code: 0 on
// success (also after warnings and the usage text), 1 after a fatal error or when standard
// output could not be written, 255 when the command line cannot be expanded.
int runProgram(int argc, char** argv);
int runProgram(const std::vector<std::string>& arguments, platform::Console& console);
