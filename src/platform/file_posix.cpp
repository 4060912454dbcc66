// The POSIX side of file access: path mapping and file handles.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/file.h"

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
// order; empty when there is none.
std::string findIgnoringCase(const std::string& directory, std::string_view component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (equalIgnoringCase(name, component) && (best.empty() || name < best)) best = name;
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string hostPath(std::string_view path) {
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
        std::string found = findIgnoringCase(directory, component);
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
  std::string name = hostPath(path);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return FileHandle();
  }
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return FileHandle();
  }
  error = 0;
  return FileHandle(fd);
}

FileHandle FileHandle::create(std::string_view path, int& error) {
  std::string name = hostPath(path);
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
  std::string dir = hostPath(directory);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string name = dir + ".pagepak-XXXXXX";
  // mkstemp creates exclusively (O_EXCL, never through a link) with the mode 0600.
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return FileHandle();
  }
  hostName = name;
  error = 0;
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

bool isNotFound(int error) { return error == ENOENT || error == ENOTDIR; }

int removeHostFile(const std::string& hostName) {
  return ::unlink(hostName.c_str()) != 0 ? errno : 0;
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

bool isSpecialFile(std::string_view path) {
  struct stat info;
  return stat(hostPath(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool sameFile(std::string_view a, std::string_view b) {
  struct stat first, second;
  return stat(hostPath(a).c_str(), &first) == 0 && stat(hostPath(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string directoryOfHostPath(const std::string& hostName) {
  std::size_t slash = hostName.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostName.substr(0, slash);
}

std::string replacementTarget(std::string_view target) {
  std::string name = hostPath(target);
  char resolved[PATH_MAX];
  struct stat info;
  if (lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
      realpath(name.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return name;
}

int replaceWith(const std::string& hostName, const std::string& targetHostName) {
  struct stat info;
  mode_t mode;
  if (stat(targetHostName.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (chmod(hostName.c_str(), mode) != 0) return errno;
  return ::rename(hostName.c_str(), targetHostName.c_str()) != 0 ? errno : 0;
}

}  // namespace platform
