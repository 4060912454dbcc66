// The process's own standard streams, beneath the Console.
#pragma once

#include <string_view>

namespace platform {

// True when standard output is a terminal whose locale uses UTF-8.
bool standardOutputWantsTerminalView();
// Write all the bytes (errors on these streams cannot be reported anywhere and are dropped).
void writeStandardOutput(std::string_view bytes);
void writeStandardError(std::string_view bytes);

}  // namespace platform
