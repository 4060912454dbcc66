#include "base/messages.h"

#include <string>

void fatalError(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: ").append(message));
  throw ProgramExit{1};
}

void warning(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: warning: ").append(message));
}

void progress(platform::Console& console, std::string_view text) {
  console.line(std::string("\xFE ").append(text));
}
