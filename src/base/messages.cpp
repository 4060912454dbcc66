#include "base/messages.h"

#include <string>

#include "base/short_text.h"

// A message holds 255 bytes, also one that names a long path.
void fatalError(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: ").append(Text(message).view()));
  throw ProgramExit{1};
}

void warning(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: warning: ").append(Text(message).view()));
}

void progress(platform::Console& console, std::string_view text) {
  console.line(std::string("\xFE ").append(text));
}
