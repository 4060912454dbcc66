/*
 * Holds the lock through an open descriptor on the directory: flock is tied to that open, so
 * closing the descriptor releases it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/directory_lock.h"
#include "platform/file.h"

namespace platform {

DirectoryLock::~DirectoryLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

DirectoryLock::Result DirectoryLock::lock(std::string_view directory) {
  std::string path = directory.empty() ? std::string(".") : hostPath(directory);
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::unavailable;
  int result;
  while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    // Read before close, which may overwrite errno.
    bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::heldByAnother : Result::unavailable;
  }
  // An earlier lock is dropped only now, so a failed call keeps it.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = fd;
  return Result::locked;
}

}  // namespace platform
