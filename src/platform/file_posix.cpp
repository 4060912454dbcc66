// The POSIX side of file access: path mapping and file handles.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool entryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of the directory whose name equals the component ignoring case, first in byte
// order; empty when there is none. A directory that is not there holds nothing; one that
// cannot be listed gives its error, and what was found before it does not count.
std::string findIgnoringCase(const std::string& directory, std::string_view component,
                             int& error) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) {
    if (errno != ENOENT && errno != ENOTDIR) error = errno;
    return {};
  }
  std::string best;
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) {
        error = errno;
        best.clear();
      }
      break;
    }
    std::string_view name = entry->d_name;
    if (equalIgnoringCase(name, component) && (best.empty() || name < best)) best = name;
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string hostPath(std::string_view path, int* error) {
  if (error != nullptr) *error = 0;
  std::string result;
  result.reserve(path.size());
  bool searching = true;  // once a component is missing, what follows cannot exist either
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t end = i;
    while (end < path.size() && path[end] != '\\' && path[end] != '/') ++end;
    std::string_view component = path.substr(i, end - i);
    std::string directory = result;
    if (!component.empty() && component != "." && component != ".." && searching) {
      std::string exact = result + std::string(component);
      if (!entryExists(exact)) {
        int listError = 0;
        std::string found = findIgnoringCase(directory, component, listError);
        if (listError != 0 && error != nullptr && *error == 0) *error = listError;
        if (found.empty()) {
          searching = false;
        } else {
          component = {};
          result += found;
        }
      }
    }
    result += component;
    if (end < path.size()) result += '/';
    i = end + 1;
  }
  return result;
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FileHandle FileHandle::openForReading(std::string_view path, int& error) {
  std::string name = hostPath(path, &error);
  if (error != 0) return FileHandle();
  // Only a regular file is read: a FIFO would block the run, a device such as /dev/zero
  // would never end. The type is looked at before the open (which so never touches a device)
  // and again on the open file, opened without waiting (a FIFO put there meanwhile).
  struct stat info;
  if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    return FileHandle();
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return FileHandle();
  }
  if (fstat(fd, &info) != 0) {
    error = errno;
    ::close(fd);
    return FileHandle();
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    return FileHandle();
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  error = 0;
  return FileHandle(fd);
}

FileHandle FileHandle::create(std::string_view path, int& error) {
  std::string name = hostPath(path, &error);
  if (error != 0) return FileHandle();
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return FileHandle();
  }
  error = 0;
  return FileHandle(fd);
}

FileHandle FileHandle::createUnique(std::string_view directory, std::string& hostName,
                                    int& error) {
  std::string dir = hostPath(directory, &error);
  if (error != 0) return FileHandle();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string name = dir + ".pagepak-XXXXXX";
  // A stop between the file's creation and its entry in the table would leave it behind.
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, number);
  sigprocmask(SIG_BLOCK, &stops, &previous);
  // mkstemp creates exclusively (O_EXCL, never through a link) with the mode 0600.
  int fd = mkostemp(name.data(), O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  if (fd >= 0) rememberTemporaryFile(name);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) return FileHandle();
  hostName = name;
  return FileHandle(fd);
}

IoResult FileHandle::read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {static_cast<std::int64_t>(done), errno};
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return {static_cast<std::int64_t>(done), 0};
}

IoResult FileHandle::write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {static_cast<std::int64_t>(done), errno};
    }
    done += static_cast<std::size_t>(n);
  }
  return {static_cast<std::int64_t>(done), 0};
}

int FileHandle::seek(std::int64_t position) {
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
}

IoResult FileHandle::position() {
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return {-1, errno};
  return {static_cast<std::int64_t>(at), 0};
}

IoResult FileHandle::size() {
  struct stat info;
  if (fstat(fd_, &info) != 0) return {-1, errno};
  if (S_ISREG(info.st_mode)) return {static_cast<std::int64_t>(info.st_size), 0};
  // A device has no size of its own: its end is where seeking to the end goes.
  off_t here = ::lseek(fd_, 0, SEEK_CUR);
  off_t end = ::lseek(fd_, 0, SEEK_END);
  if (here < 0 || end < 0 || ::lseek(fd_, here, SEEK_SET) < 0) return {-1, errno};
  return {static_cast<std::int64_t>(end), 0};
}

int FileHandle::truncate() {
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return errno;
  return ::ftruncate(fd_, at) != 0 ? errno : 0;
}

int FileHandle::close() {
  if (fd_ < 0) return 0;
  int result = ::close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  return result;
}

// A directory where a file is looked for counts as no file there.
std::string errorDescription(int error) {
  // openForReading gives ENXIO for a FIFO, a device or a socket, before any open.
  if (error == ENXIO) return "Not a regular file";
  return std::strerror(error);
}

bool isNotFound(int error) { return error == ENOENT || error == ENOTDIR || error == EISDIR; }

int removeHostFile(const std::string& hostName) {
  int result = ::unlink(hostName.c_str()) != 0 ? errno : 0;
  forgetTemporaryFile(hostName);
  return result;
}

bool pathExists(std::string_view path) {
  struct stat info;
  return stat(hostPath(path).c_str(), &info) == 0;
}

int makeDirectory(std::string_view path) {
  if (mkdir(hostPath(path).c_str(), 0777) == 0) return 0;
  int error = errno;
  return error == EEXIST && isDirectory(path) ? 0 : error;
}

bool isDirectory(std::string_view path) {
  struct stat info;
  return stat(hostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isSearchableDirectory(std::string_view path, int* error) {
  std::string name = hostPath(path);
  struct stat info;
  int failure = 0;
  if (stat(name.c_str(), &info) != 0) {
    failure = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    failure = ENOTDIR;
  } else if (access(name.c_str(), X_OK) != 0) {
    failure = errno;
  }
  if (error != nullptr) *error = failure;
  return failure == 0;
}

bool isSpecialFile(std::string_view path) {
  struct stat info;
  return stat(hostPath(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool sameFile(std::string_view a, std::string_view b) {
  struct stat first, second;
  return stat(hostPath(a).c_str(), &first) == 0 && stat(hostPath(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool fileIdentity(std::string_view path, FileIdentity& identity) {
  struct stat info;
  if (stat(hostPath(path).c_str(), &info) != 0) return false;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.file = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

std::string directoryOfHostPath(const std::string& hostName) {
  std::size_t slash = hostName.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostName.substr(0, slash);
}

std::string replacementTarget(std::string_view target, int* error) {
  int mapError = 0;
  std::string name = hostPath(target, &mapError);
  if (error != nullptr) *error = mapError;
  if (mapError != 0) return {};
  // A link is followed, relative to its own directory, as long as the result is a link; the
  // file it ends on need not exist yet. As many links as the system follows itself.
  for (int links = 0; links <= 40; ++links) {
    struct stat info;
    if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    std::string content(PATH_MAX, '\0');
    ssize_t length = readlink(name.c_str(), content.data(), content.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= content.size()) {
      if (error != nullptr) *error = length < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    content.resize(static_cast<std::size_t>(length));
    // Relative to the link's own directory; one in the working directory is relative already.
    if (content.front() != '/' && name.find('/') != std::string::npos) {
      content = directoryOfHostPath(name) + "/" + content;
    }
    name = content;
  }
  if (error != nullptr) *error = ELOOP;
  return {};  // a loop of links
}

int renameOver(const std::string& hostName, const std::string& targetHostName) {
  mode_t mask = umask(0);
  umask(mask);
  if (chmod(hostName.c_str(), 0666 & ~mask) != 0) return errno;
  // rename replaces the entry itself: a link there is not followed, a FIFO never opened.
  if (::rename(hostName.c_str(), targetHostName.c_str()) != 0) return errno;
  forgetTemporaryFile(hostName);
  return 0;
}

namespace {

// The directory's path with every link and every "." and ".." resolved; empty when it cannot
// be found.
std::string resolvedDirectory(const std::string& hostName) {
  char* resolved = realpath(hostName.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

}  // namespace

bool isLinkOnDisk(std::string_view path) {
  struct stat info;
  return lstat(hostPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool linksOutside(std::string_view path, std::string_view directory) {
  struct stat info;
  if (lstat(hostPath(path).c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  std::string target = replacementTarget(path);
  if (target.empty()) return false;  // a loop: nothing is written through it anyway
  std::string base = resolvedDirectory(directory.empty() ? std::string(".") : hostPath(directory));
  std::string landing = resolvedDirectory(directoryOfHostPath(target));
  if (base.empty() || landing.empty()) return true;
  if (landing == base) return false;
  if (base != "/") base += '/';
  return !landing.starts_with(base);
}

namespace {

// Hands the file's data to the disk. A file system that cannot do so is no error.
int syncToDisk(const std::string& hostName, int flags) {
  int fd = ::open(hostName.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  return result == EINVAL || result == ENOTSUP ? 0 : result;
}

}  // namespace

int replaceWith(const std::string& hostName, const std::string& targetHostName) {
  struct stat info;
  mode_t mode;
  if (stat(targetHostName.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
    // The file keeps its owner and group when the run may give them (root may; anyone may keep
    // a group of their own); where it may not, the new file is the user's own.
    if (chown(hostName.c_str(), info.st_uid, info.st_gid) != 0) {
      (void)!chown(hostName.c_str(), static_cast<uid_t>(-1), info.st_gid);
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (chmod(hostName.c_str(), mode) != 0) return errno;
  // A crash of the machine must leave the old file or the new one, never an empty one: the
  // new data reach the disk before the name does.
  if (int error = syncToDisk(hostName, O_RDONLY); error != 0) return error;
  if (::rename(hostName.c_str(), targetHostName.c_str()) != 0) return errno;
  forgetTemporaryFile(hostName);
  syncToDisk(directoryOfHostPath(targetHostName), O_RDONLY | O_DIRECTORY);
  return 0;
}

}  // namespace platform
