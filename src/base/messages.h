// The program's messages: fatal errors, warnings and progress lines, all on standard output.
//
// A fatal error ends the run at once with exit code 1. It does so by throwing ProgramExit,
// which only the program's entry point catches; nothing on the way out may finish a file
// (an unfinished output stays unfinished, and its temporary file is removed).
#pragma once

#include <string_view>

#include "platform/console.h"

// Ends the run with the exit code; thrown by fatalError, printUsage and the failures of the
// command-line expansion, caught by the program's entry point.
struct ProgramExit {
  int code;
};

// Writes "PAGEPAK: " and the message (its first 255 bytes), then ends the run with exit code 1.
[[noreturn]] void fatalError(platform::Console& console, std::string_view message);

// A fatal error about a file: writes the message as fatalError does, then a line that names the
// file as the system knows it and why it failed ("PAGEPAK: tarvo/QX.RES: No such file or
// directory"), or the reason alone when there is no path to name, then ends the run with exit
// code 1.
[[noreturn]] void fatalFileError(platform::Console& console, std::string_view message,
                                 std::string_view systemPath, std::string_view reason);

// Writes "PAGEPAK: warning: " and the message (its first 255 bytes); the run goes on.
void warning(platform::Console& console, std::string_view message);

// Writes a progress line: the bullet 0xFE, a space and the text.
void progress(platform::Console& console, std::string_view text);
