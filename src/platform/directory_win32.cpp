// The Windows side of the directory search: the system's own search matches the pattern, by
// the system's wild-card rules, as it did on DOS.
#include <windows.h>

#include "platform/directory.h"
#include "platform/file.h"

namespace platform {
namespace {

// The attribute bit of a DOS volume label. A Win32 search does not report labels, but an
// entry that carried the bit would be one, and labels are never matches.
constexpr DWORD kVolumeLabel = 0x08;

}  // namespace

int searchDirectory(std::string_view pattern, std::vector<FoundEntry>& entries) {
  std::string path = hostPath(pattern);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD failure = GetLastError();
    // An existing directory without a matching entry is no error.
    return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_NO_MORE_FILES ? 0
                                                                              : static_cast<int>(failure);
  }
  int error = 0;
  do {
    if ((found.dwFileAttributes & kVolumeLabel) != 0) continue;
    entries.push_back(
        FoundEntry{found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search, &found));
  DWORD failure = GetLastError();
  if (failure != ERROR_NO_MORE_FILES) error = static_cast<int>(failure);
  FindClose(search);
  return error;
}

}  // namespace platform
