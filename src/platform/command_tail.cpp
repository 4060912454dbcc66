/*
 * Finds where the program's name ends by scanning once and toggling a quote flag; an unclosed
 * quote leaves an empty tail.
 */
#include "platform/command_tail.h"

namespace platform {

std::string commandTailOf(std::string_view commandLine) {
  bool quoted = false;
  std::size_t i = 0;
  for (; i < commandLine.size(); ++i) {
    char c = commandLine[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      break;
    }
  }
  return std::string(commandLine.substr(i));
}

}  // namespace platform
