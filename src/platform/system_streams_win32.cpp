// The Windows side of the standard streams: the program's bytes go out as they are, each line
// ended by CR LF, as on DOS.
#include <windows.h>

#include <cerrno>

#include "platform/system_streams.h"

namespace platform {
namespace {

// The error of the first write that failed (in the POSIX numbers the messages use), or 0. A
// process without the stream has nothing to write to, which is no error.
int writeAll(DWORD which, std::string_view bytes) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(bytes.size() > 0x10000 ? 0x10000 : bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
      DWORD error = GetLastError();
      return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO;
    }
    bytes.remove_prefix(written);
  }
  return 0;
}

}  // namespace

// A Windows console shows the bytes in its own code page, which is the DOS one: no view is
// made for it.
bool standardOutputIsUtf8() { return false; }

// The console in its DOS code page shows a control byte as a character of its own.
bool standardOutputIsTerminal() { return false; }

bool standardErrorIsTerminal() { return false; }

std::string_view consoleLineEnd() { return "\r\n"; }

int writeStandardOutput(std::string_view bytes) { return writeAll(STD_OUTPUT_HANDLE, bytes); }

void writeStandardError(std::string_view bytes) { writeAll(STD_ERROR_HANDLE, bytes); }

}  // namespace platform
