// The Windows side of stopping: a console control handler (Ctrl+C, Ctrl+Break, the console
// closed, the user logging off or the system shutting down) that deletes the remembered files
// and ends the process. Windows has no SIGTERM or SIGHUP; the codes follow their POSIX
// counterparts: 128 + 2 for Ctrl+C and Ctrl+Break, 128 + 1 for the others.
#include <windows.h>

#include <string>

#include "platform/file.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

BOOL WINAPI stopRun(DWORD event) {
  // The handler runs on a thread of its own: it only deletes files and ends the process.
  for (int slot = 0; slot < temporaryFileSlots(); ++slot) {
    if (const char* name = temporaryFileInSlot(slot)) DeleteFileA(name);
  }
  bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  ExitProcess(interrupt ? 128 + 2 : 128 + 1);
  return TRUE;
}

}  // namespace

void removeTemporaryFilesOnStop() { SetConsoleCtrlHandler(stopRun, TRUE); }

void removeStaleTemporaryFiles(std::string_view directory) {
  std::string dir = hostPath(directory);
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + ".pagepak-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Only a plain file: never a directory, nor a link or other reparse point.
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((found.dwFileAttributes & kNotAFile) == 0 && isTemporaryFileName(found.cFileName)) {
      DeleteFileA((dir + found.cFileName).c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace platform
