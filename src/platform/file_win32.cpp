// The Windows side of file access: program paths go to the system as they are written, and a
// file handle is a C runtime descriptor over a Win32 file handle.
//
// Windows itself takes '\' and '/' as separators and finds names in any letter case, so the
// mapping of program paths that the POSIX side does is the identity here. Error numbers are the
// system's own (GetLastError).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Errors that the system has no number of its own for: above every system error number (those
// end below 16000), and within the 16 bits that a stream keeps of one.
constexpr int kIsDirectory = 32001;   // a directory where a file is looked for
constexpr int kNotDirectory = 32002;  // a file where a directory is looked for

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Hands the Win32 handle to a C runtime descriptor, in binary mode (no line-end translation).
int descriptorFor(HANDLE handle, int& error) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    error = ERROR_TOO_MANY_OPEN_FILES;
    CloseHandle(handle);
    return -1;
  }
  error = 0;
  return fd;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The directory part of a path: up to and including its last separator or a drive's ':';
// empty when the path names an entry of the working directory.
std::string directoryPart(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !isSeparator(path[end - 1]) && path[end - 1] != ':') --end;
  return std::string(path.substr(0, end));
}

// Opens an existing entry only to ask about it: also a directory or a device, and without
// reading or writing it.
HANDLE openForQuery(const std::string& path) {
  return CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

}  // namespace

std::string hostPath(std::string_view path, int* error) {
  if (error != nullptr) *error = 0;
  return std::string(path);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) _close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) _close(fd_);
}

FileHandle FileHandle::openForReading(std::string_view path, int& error) {
  std::string name = hostPath(path);
  // A directory is no file: it counts as a missing one.
  DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = kIsDirectory;
    return FileHandle();
  }
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = static_cast<int>(GetLastError());
    return FileHandle();
  }
  // Only a file on a disk is read: a pipe could block the run, a device such as CON never end.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    error = ERROR_BAD_FILE_TYPE;
    return FileHandle();
  }
  return FileHandle(descriptorFor(handle, error));
}

FileHandle FileHandle::create(std::string_view path, int& error) {
  std::string name = hostPath(path);
  if (isDirectory(path)) {
    error = kIsDirectory;
    return FileHandle();
  }
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = static_cast<int>(GetLastError());
    return FileHandle();
  }
  return FileHandle(descriptorFor(handle, error));
}

FileHandle FileHandle::createUnique(std::string_view directory, std::string& hostName,
                                    int& error) {
  std::string dir = hostPath(directory);
  if (!dir.empty() && !isSeparator(dir.back()) && dir.back() != ':') dir += '\\';
  // CREATE_NEW never opens an entry that is already there, a link included: a name that is
  // taken only makes the next attempt take another one.
  static unsigned counter = 0;
  const unsigned long process = GetCurrentProcessId();
  for (int attempt = 0; attempt < 10000; ++attempt) {
    unsigned long stamp = (GetTickCount() ^ (process << 16)) + ++counter * 7919u;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".pagepak-%08lx", stamp);
    std::string name = dir + suffix;
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      int fd = descriptorFor(handle, error);
      if (fd < 0) {
        DeleteFileA(name.c_str());
        return FileHandle();
      }
      hostName = name;
      rememberTemporaryFile(hostName);
      return FileHandle(fd);
    }
    DWORD failure = GetLastError();
    if (failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) {
      error = static_cast<int>(failure);
      return FileHandle();
    }
  }
  error = ERROR_FILE_EXISTS;
  return FileHandle();
}

IoResult FileHandle::read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD got = 0;
    if (!ReadFile(handleOf(fd_), static_cast<char*>(buffer) + done, chunk, &got, nullptr)) {
      DWORD failure = GetLastError();
      // The end of a pipe is its end, no error.
      if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF) break;
      return {static_cast<std::int64_t>(done), static_cast<int>(failure)};
    }
    if (got == 0) break;
    done += got;
  }
  return {static_cast<std::int64_t>(done), 0};
}

IoResult FileHandle::write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD chunk = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD put = 0;
    if (!WriteFile(handleOf(fd_), static_cast<const char*>(buffer) + done, chunk, &put, nullptr)) {
      return {static_cast<std::int64_t>(done), static_cast<int>(GetLastError())};
    }
    if (put == 0) return {static_cast<std::int64_t>(done), ERROR_WRITE_FAULT};
    done += put;
  }
  return {static_cast<std::int64_t>(done), 0};
}

int FileHandle::seek(std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(handleOf(fd_), to, nullptr, FILE_BEGIN) ? 0
                                                                   : static_cast<int>(GetLastError());
}

IoResult FileHandle::position() {
  LARGE_INTEGER zero, at;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(handleOf(fd_), zero, &at, FILE_CURRENT)) {
    return {-1, static_cast<int>(GetLastError())};
  }
  return {static_cast<std::int64_t>(at.QuadPart), 0};
}

IoResult FileHandle::size() {
  HANDLE handle = handleOf(fd_);
  if (GetFileType(handle) != FILE_TYPE_DISK) return {0, 0};  // a device such as NUL holds nothing
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return {-1, static_cast<int>(GetLastError())};
  return {static_cast<std::int64_t>(size.QuadPart), 0};
}

int FileHandle::truncate() {
  return SetEndOfFile(handleOf(fd_)) ? 0 : static_cast<int>(GetLastError());
}

int FileHandle::close() {
  if (fd_ < 0) return 0;
  // _close closes the Win32 handle too; its failure leaves the reason in GetLastError.
  SetLastError(0);
  int result = 0;
  if (_close(fd_) != 0) {
    DWORD failure = GetLastError();
    result = failure != 0 ? static_cast<int>(failure) : ERROR_INVALID_HANDLE;
  }
  fd_ = -1;
  return result;
}

// The common failures in the words the POSIX side gives for them, so that a message reads the
// same on every system; any other in the system's own words.
std::string errorDescription(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    case kIsDirectory:
      return "Is a directory";
    case kNotDirectory:
    case ERROR_DIRECTORY:
      return "Not a directory";
    case ERROR_BAD_FILE_TYPE:
      return "Not a regular file";
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "File exists";
    case ERROR_WRITE_PROTECT:
      return "Read-only file system";
    default:
      break;
  }
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string description(text, length);
  // The system's text ends in a full stop and CR LF, which a message line does not.
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r' ||
                                  description.back() == '.' || description.back() == ' ')) {
    description.pop_back();
  }
  if (description.empty()) description = "Error " + std::to_string(error);
  return description;
}

bool isNotFound(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_DIRECTORY ||
         error == kIsDirectory || error == kNotDirectory;
}

int removeHostFile(const std::string& hostName) {
  int result = DeleteFileA(hostName.c_str()) ? 0 : static_cast<int>(GetLastError());
  forgetTemporaryFile(hostName);
  return result;
}

bool pathExists(std::string_view path) {
  return GetFileAttributesA(hostPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int makeDirectory(std::string_view path) {
  if (CreateDirectoryA(hostPath(path).c_str(), nullptr)) return 0;
  DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS && isDirectory(path) ? 0 : static_cast<int>(error);
}

bool isDirectory(std::string_view path) {
  DWORD attributes = GetFileAttributesA(hostPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows has no search permission of its own: a directory can be searched.
bool isSearchableDirectory(std::string_view path, int* error) {
  // The directory itself: a file followed by a separator would be no name at all.
  std::string name = hostPath(path);
  while (name.size() > 1 && isSeparator(name.back()) && name[name.size() - 2] != ':') name.pop_back();
  DWORD attributes = GetFileAttributesA(name.c_str());
  int failure = 0;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    failure = static_cast<int>(GetLastError());
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    failure = kNotDirectory;
  }
  if (error != nullptr) *error = failure;
  return failure == 0;
}

bool isSpecialFile(std::string_view path) {
  HANDLE handle = openForQuery(hostPath(path));
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool special = GetFileType(handle) != FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info;
  if (!special && GetFileInformationByHandle(handle, &info)) {
    special = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  CloseHandle(handle);
  return special;
}

bool sameFile(std::string_view a, std::string_view b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  auto identify = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = openForQuery(hostPath(path));
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known;
  };
  return identify(a, first) && identify(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool fileIdentity(std::string_view path, FileIdentity& identity) {
  HANDLE handle = openForQuery(hostPath(path));
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

std::string directoryOfHostPath(const std::string& hostName) {
  std::size_t end = hostName.size();
  while (end > 0 && !isSeparator(hostName[end - 1]) && hostName[end - 1] != ':') --end;
  if (end == 0) return ".";
  // "C:" is the working directory of drive C, "C:\" and "\" are roots: they keep their last
  // byte. Any other directory loses its final separator.
  bool root = end == 1 || hostName[end - 1] == ':' || (end == 3 && hostName[1] == ':');
  return hostName.substr(0, root ? end : end - 1);
}

std::string replacementTarget(std::string_view target, int* error) {
  if (error != nullptr) *error = 0;
  std::string name = hostPath(target);
  // A name with a wild card names no file (and would make a search find others).
  if (name.find_first_of("*?") != std::string::npos) return name;
  // The file that is there is replaced where it is, under the name it has: through a link, the
  // file the link points to; qx-res.cfg replaces QX-RES.CFG under its own capitals.
  HANDLE handle = openForQuery(name);
  if (handle != INVALID_HANDLE_VALUE) {
    std::string finalPath(32768, '\0');
    DWORD length = GetFinalPathNameByHandleA(handle, finalPath.data(),
                                             static_cast<DWORD>(finalPath.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (length > 0 && length < finalPath.size()) {
      finalPath.resize(length);
      // The system's own form of a long path: \\?\C:\... or \\?\UNC\server\share\...
      if (finalPath.starts_with("\\\\?\\UNC\\")) return finalPath.replace(0, 8, "\\\\");
      if (finalPath.starts_with("\\\\?\\")) return finalPath.erase(0, 4);
      return finalPath;
    }
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return name;
  FindClose(search);
  return directoryPart(name) + found.cFileName;
}

int renameOver(const std::string& hostName, const std::string& targetHostName) {
  // MoveFileEx replaces a link there, not what it points to.
  if (!MoveFileExA(hostName.c_str(), targetHostName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return static_cast<int>(GetLastError());
  }
  forgetTemporaryFile(hostName);
  return 0;
}

int replaceWith(const std::string& hostName, const std::string& targetHostName) {
  // The new data reach the disk before the name does (MOVEFILE_WRITE_THROUGH waits for the
  // move itself).
  HANDLE file = CreateFileA(hostName.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    FlushFileBuffers(file);
    CloseHandle(file);
  }
  if (!MoveFileExA(hostName.c_str(), targetHostName.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return static_cast<int>(GetLastError());
  }
  forgetTemporaryFile(hostName);
  return 0;
}

// Not checked on Windows.
bool isLinkOnDisk(std::string_view) { return false; }

bool linksOutside(std::string_view, std::string_view) { return false; }

}  // namespace platform
