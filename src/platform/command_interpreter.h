// The command interpreter that runs a backquoted command of the command line.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace platform {

// The interpreter to use when COMSPEC is unset or empty: the system's shell /bin/sh on POSIX,
// cmd.exe in the system directory on Windows.
std::string defaultCommandInterpreter();

// The directory (a program path ending in a separator) that holds a command's output when TEMP
// is not set: on POSIX the system's place for temporary files, TMPDIR when it is set and not
// empty, else /tmp (the working directory may not be writable); on Windows, as on DOS, the
// working directory.
std::string defaultTemporaryDirectory();

// Runs the interpreter at the program path on the command text, its standard output going
// into the open file and its standard input and standard error the program's own, and waits
// until it ends. A POSIX shell is called with the two arguments "-c" and the text; on Windows
// the interpreter's command line is its own path, " /c " and the text, as DOS built it (with
// no cut at 126 characters). Returns 0 once it has run, whatever its exit code, or the
// system's error number when it could not be started.
int runCommandInterpreter(std::string_view interpreter, std::string_view command,
                          const FileHandle& output);

}  // namespace platform
