// The process's own standard streams, beneath the Console.
#pragma once

#include <string_view>

namespace platform {

// True when the locale uses UTF-8, so that standard output (a terminal, a pipe into tee or
// grep, a log file) is read as UTF-8.
bool standardOutputIsUtf8();
// True when standard output, or standard error, is a terminal, which would obey the control
// bytes written to it (on Windows: never looked at, the console shows them as characters).
bool standardOutputIsTerminal();
bool standardErrorIsTerminal();
// What ends each line on the standard streams: LF on POSIX, CR LF on Windows (as on DOS).
std::string_view consoleLineEnd();
// Write all the bytes; a write that fails is not tried again. Standard output gives the system's
// error number of the failure, or 0; an error of standard error cannot be reported anywhere and
// is dropped.
int writeStandardOutput(std::string_view bytes);
void writeStandardError(std::string_view bytes);

}  // namespace platform
