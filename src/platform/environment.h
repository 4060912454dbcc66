// The program's environment variables.
//
// The program reads them while it expands its command line: TEMP, else TMPDIR on POSIX (where
// a backquoted command's output is kept) and COMSPEC (the command interpreter); and the
// locale's variables, which say whether the console speaks UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of the variable, or nothing when it is not set. A variable that is set to an
// empty text gives an empty text.
std::optional<std::string> environmentVariable(std::string_view name);

}  // namespace platform
