// The Windows side of the standard streams: the program's bytes go out as they are, each line
// ended by CR LF, as on DOS.
#include <windows.h>

#include "platform/system_streams.h"

namespace platform {
namespace {

void writeAll(DWORD which, std::string_view bytes) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(bytes.size() > 0x10000 ? 0x10000 : bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace

// A Windows console shows the bytes in its own code page, which is the DOS one: no view is
// made for it.
bool standardOutputIsUtf8() { return false; }

// The console in its DOS code page shows a control byte as a character of its own.
bool standardOutputIsTerminal() { return false; }

bool standardErrorIsTerminal() { return false; }

std::string_view consoleLineEnd() { return "\r\n"; }

void writeStandardOutput(std::string_view bytes) { writeAll(STD_OUTPUT_HANDLE, bytes); }

void writeStandardError(std::string_view bytes) { writeAll(STD_ERROR_HANDLE, bytes); }

}  // namespace platform
