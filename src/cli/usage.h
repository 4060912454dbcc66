// The usage text.
#pragma once

#include "platform/console.h"

// Writes the usage text and ends the program with exit code 0.
[[noreturn]] void printUsage(platform::Console& console);
