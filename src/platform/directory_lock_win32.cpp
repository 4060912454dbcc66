#include <windows.h>

#include <string>

#include "platform/directory_lock.h"
#include "platform/file.h"

namespace platform {

DirectoryLock::~DirectoryLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

DirectoryLock::Result DirectoryLock::lock(std::string_view directory) {
  std::string path = hostPath(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
  path += ".pagepak-lock";
  // No sharing: a second run's open fails while this handle is open. The file goes with the
  // handle, also when the process is ended.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD failure = GetLastError();
    return failure == ERROR_SHARING_VIOLATION ? Result::heldByAnother : Result::unavailable;
  }
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = reinterpret_cast<long long>(file);
  return Result::locked;
}

}  // namespace platform
