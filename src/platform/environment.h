// The program's environment variables.
//
// The program reads only two of them, both while it expands its command line: TEMP (where a
// backquoted command's output is kept) and COMSPEC (the command interpreter).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of the variable, or nothing when it is not set. A variable that is set to an
// empty text gives an empty text.
std::optional<std::string> environmentVariable(std::string_view name);

}  // namespace platform
