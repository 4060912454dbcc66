#include "base/messages.h"

#include <string>

#include "base/short_text.h"

// A message holds 255 bytes, also one that names a long path.
void fatalError(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: ").append(Text(message).view()));
  throw ProgramExit{1};
}

void fatalFileError(platform::Console& console, std::string_view message,
                    std::string_view systemPath, std::string_view reason) {
  console.line(std::string("PAGEPAK: ").append(Text(message).view()));
  // The line holds 255 bytes as every message does; a path too long for it gives way at its
  // start, so that the file's own name and the reason stay.
  std::string why = std::string(systemPath.empty() ? "" : ": ").append(reason);
  const std::size_t room = Text::capacity > why.size() ? Text::capacity - why.size() : 0;
  if (systemPath.size() > room && room > 3) {
    why.insert(0, std::string("...").append(systemPath.substr(systemPath.size() - (room - 3))));
  } else {
    why.insert(0, systemPath);
  }
  console.line(std::string("PAGEPAK: ").append(Text(why).view()));
  throw ProgramExit{1};
}

void warning(platform::Console& console, std::string_view message) {
  console.line(std::string("PAGEPAK: warning: ").append(Text(message).view()));
}

void progress(platform::Console& console, std::string_view text) {
  console.line(std::string("\xFE ").append(text));
}
