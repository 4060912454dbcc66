#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system_streams.h"

namespace platform {
namespace {

// The error of the first write that failed, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

bool localeUsesUtf8() {
  // The locale in force is the first of these that is set, as the C library decides it.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      std::string text(value);
      for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      return text.find("UTF-8") != std::string::npos || text.find("UTF8") != std::string::npos;
    }
  }
  return false;
}

}  // namespace

bool standardOutputIsUtf8() { return localeUsesUtf8(); }

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string_view consoleLineEnd() { return "\n"; }

int writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

void writeStandardError(std::string_view bytes) { writeAll(STDERR_FILENO, bytes); }

}  // namespace platform
