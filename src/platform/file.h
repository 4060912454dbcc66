// The program's only way to files on disk.
//
// Every path the program opens, creates, deletes or searches is a program path: it may use '\'
// as its separator (as on DOS) and name its files in any letter case. `hostPath` maps it to
// the path of the system; every function here maps the paths it is given, so callers never do.
// (Windows takes program paths as they are: there `hostPath` changes nothing.) Errors are the
// system's error numbers (0 = no error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The system's path for a program path: each '\' becomes '/', and a component that does not
// exist under its exact name is matched against its directory's entries ignoring ASCII letter
// case (the first such entry in byte order wins). A component that matches nothing stays as
// written, so a file that is to be created keeps the name it was given. When a directory that
// had to be listed could not be (no permission to read it, no file descriptors left, a read
// error), error receives the system's error number: the entry may exist under another letter
// case, so the path is not to be created. Every function here that opens or creates a file
// fails with that error then.
std::string hostPath(std::string_view path, int* error = nullptr);

struct IoResult {
  std::int64_t value = 0;  // bytes moved, or a position or size
  int error = 0;           // 0, or the system's error number
};

// An open file. Closes itself when destroyed (a failure to close is then ignored).
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  // Opens an existing regular file for reading, without ever blocking. A directory is not a
  // file: opening one fails as a missing file does (isNotFound); any other entry that is no
  // regular file (a FIFO, a device, a socket) fails as a file that cannot be opened.
  static FileHandle openForReading(std::string_view path, int& error);
  // Creates the file, or empties an existing one, for reading and writing.
  static FileHandle create(std::string_view path, int& error);
  // Creates a new file in the directory under a name that begins with '.' and that no entry
  // there has: exclusively (never through an existing name or link), readable and writable by
  // the user alone. hostName receives the system's path of the new file, which is remembered
  // as a temporary file of the run (see temporary_files.h) until it is removed or replaces
  // another.
  static FileHandle createUnique(std::string_view directory, std::string& hostName, int& error);

  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }

  // Reads up to count bytes; fewer at the end of the file (0 there), which is no error.
  IoResult read(void* buffer, std::size_t count);
  // Writes count bytes; the result is the number written.
  IoResult write(const void* buffer, std::size_t count);
  int seek(std::int64_t position);
  IoResult position();
  IoResult size();
  int truncate();  // cuts the file at the current position
  int close();     // closes the file and reports whether that succeeded

 private:
  explicit FileHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Reads the whole file into content. Returns the error of the open or of a read part-way (on a
// read error content holds what was read before it); opened tells which of the two it was.
int readWholeFile(std::string_view path, std::string& content, bool* opened = nullptr);

// Creates the file, or empties an existing one, and writes the content into it. Returns the
// system's error number of the first step that failed, or 0.
int writeWholeFile(std::string_view path, std::string_view content);

// Writes the content as the entry name of the directory hostDirectory (a system path, as
// hostPath gives it), under exactly that name: a new file made there (createUnique) takes the
// content and is then renamed over the entry. Whatever stood there, a regular file, a link
// (dangling or not), a FIFO, is replaced and never opened or written through; a directory
// there stays and the write fails. The file gets the permission bits of a newly created
// file. Nothing is flushed to the disk: for files that a later run simply makes again.
// Returns the system's error number of the first step that failed (the new file is then
// removed), or 0.
int writeDirectoryEntry(const std::string& hostDirectory, std::string_view name,
                        std::string_view content);

// Puts the file hostName (as createUnique reports it) in the place of the entry
// targetHostName, a system path, with the permission bits of a newly created file; a link
// there is replaced, not followed. Nothing is flushed to the disk.
int renameOver(const std::string& hostName, const std::string& targetHostName);

// Creates the directory and those on its path that are missing; a directory that exists
// already is no error. Returns the system's error number, or 0.
int makeDirectories(std::string_view path);

// Creates one directory, whose parent exists; a directory that exists already is no error.
int makeDirectory(std::string_view path);

// True when the path names an existing directory.
bool isDirectory(std::string_view path);

// The system's words for an error number ("No such file or directory"), for messages; an
// entry that openForReading refused for being no regular file is said to be so.
std::string errorDescription(int error);

// True when the error says that the file or a directory on its path does not exist, or that
// a directory stands where the file was looked for.
bool isNotFound(int error);

// Deletes a file named by its system's path (as createUnique reports it) or a program path.
int removeHostFile(const std::string& hostName);
int removeFile(std::string_view path);

// True when a file or directory of this name exists.
bool pathExists(std::string_view path);
// True when the path names a directory whose entries can be reached; otherwise error, when
// given, receives the system's reason (no such file, not a directory, no permission).
bool isSearchableDirectory(std::string_view path, int* error = nullptr);
// True when the path names an existing entry that is not a regular file (a directory, a
// device such as /dev/full).
bool isSpecialFile(std::string_view path);
// True when both paths name the same existing file on disk.
bool sameFile(std::string_view a, std::string_view b);

// What tells one file on disk from every other: two paths, links followed, that name the same
// file give equal identities.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.file == b.file;
  }
};
// The identity of the existing file or directory the path names; false when there is none.
bool fileIdentity(std::string_view path, FileIdentity& identity);
// The system's path of the directory that holds the file (its own directory part, or ".").
std::string directoryOfHostPath(const std::string& hostName);

// True when the path's own entry is a symbolic link. (Windows: always false.)
bool isLinkOnDisk(std::string_view path);

// The system path that replacing the program path target must land on: the mapped path
// itself, or, when that is a symbolic link, what it points to (relative to the link's own
// directory), followed again while that is a link; the file at the end need not exist. Empty
// when the links cannot be followed (a loop) or the path cannot be mapped (see hostPath), with
// the system's error number in error.
std::string replacementTarget(std::string_view target, int* error = nullptr);

// True when the path's own entry is a symbolic link and what replacing it would write
// (replacementTarget) lies outside the directory (a program path; empty for the working
// directory): neither in it nor beneath it, all links on both ways followed. A target whose
// directory cannot be found counts as outside. Links that a received directory holds must not
// make the run write somewhere else. (Windows: always false.)
bool linksOutside(std::string_view path, std::string_view directory);

// Puts the file hostName (a system path, as createUnique reports it) in the place of the system
// path targetHostName (as replacementTarget gives it), with the permission bits of the file it
// replaces (and its owner and group, as far as the run may set them), else those of a newly
// created file. The new file's data are flushed to the disk
// before the rename, and its directory after it.
int replaceWith(const std::string& hostName, const std::string& targetHostName);

}  // namespace platform
