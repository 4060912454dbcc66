// DirectoryLock: one run at a time in Tarvo's directory.
//
// A run holds an exclusive lock on the directory until it ends, so that two runs never write
// the same qx-res.cfg or output at once. On POSIX the lock is flock on the directory itself,
// which leaves no file behind; on Windows it is a hidden file there, .pagepak-lock, opened for
// this process alone and deleted when it is closed. The lock goes when the object goes, or
// when the process ends, however it ends.
#pragma once

#include <string_view>

namespace platform {

class DirectoryLock {
 public:
  enum class Result {
    locked,          // this run holds the directory
    heldByAnother,   // another run holds it
    unavailable,     // it cannot be locked (not readable, no locks on its file system)
  };

  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  // Takes the lock on the directory (a program path; empty is the working directory) without
  // waiting for it.
  Result lock(std::string_view directory);

 private:
  long long handle_ = -1;  // a descriptor on POSIX, a HANDLE on Windows; -1 when not held
};

}  // namespace platform
