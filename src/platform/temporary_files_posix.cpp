// The POSIX side of stopping: signal handlers that unlink the remembered files and _exit.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

// Only async-signal-safe calls: unlink and _exit. Nothing is written, nothing flushed.
extern "C" void stopRun(int signalNumber) {
  for (int slot = 0; slot < temporaryFileSlots(); ++slot) {
    if (const char* name = temporaryFileInSlot(slot)) unlink(name);
  }
  _exit(128 + signalNumber);
}

}  // namespace

void removeTemporaryFilesOnStop() {
  struct sigaction action {};
  action.sa_handler = stopRun;
  sigemptyset(&action.sa_mask);
  // While one stop removes the files, the others wait: the files are removed once.
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    // A signal that the caller chose to ignore (nohup, a shell's background job) stays ignored.
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

void removeStaleTemporaryFiles(std::string_view directory) {
  std::string path = directory.empty() ? std::string(".") : hostPath(directory);
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    if (!isTemporaryFileName(entry->d_name)) continue;
    struct stat info;
    // A link is never followed: only a file of that name in this directory is removed.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

}  // namespace platform
