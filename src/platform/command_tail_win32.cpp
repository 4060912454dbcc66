/*
 * Cuts the tail from the process's command line, taking null as empty.
 */
#include <windows.h>

#include "platform/command_tail.h"

namespace platform {

std::optional<std::string> rawCommandTail() {
  const char* line = GetCommandLineA();
  return commandTailOf(line != nullptr ? line : "");
}

}  // namespace platform
