// The parts of file access that every system shares, on top of FileHandle.
#include "platform/file.h"

namespace platform {

int readWholeFile(std::string_view path, std::string& content, bool* opened) {
  content.clear();
  int error = 0;
  FileHandle file = FileHandle::openForReading(path, error);
  if (opened != nullptr) *opened = file.isOpen();
  if (!file.isOpen()) return error;
  char buffer[65536];
  for (;;) {
    IoResult got = file.read(buffer, sizeof buffer);
    // Appended before the error check, so bytes that came with a failing read are kept.
    content.append(buffer, static_cast<std::size_t>(got.value));
    if (got.error != 0) return got.error;
    // Only an empty read ends the loop: 70000 bytes arrive as 65536, 4464, then 0.
    if (got.value == 0) return 0;
  }
}

int writeWholeFile(std::string_view path, std::string_view content) {
  int error = 0;
  FileHandle file = FileHandle::create(path, error);
  if (!file.isOpen()) return error;
  std::size_t done = 0;
  while (done < content.size()) {
    IoResult written = file.write(content.data() + done, content.size() - done);
    if (written.error != 0) return written.error;
    done += static_cast<std::size_t>(written.value);
  }
  // Closed here because the destructor would swallow a failed close.
  return file.close();
}

int writeDirectoryEntry(const std::string& hostDirectory, std::string_view name,
                        std::string_view content) {
  int error = 0;
  std::string hostName;
  FileHandle file = FileHandle::createUnique(hostDirectory, hostName, error);
  if (!file.isOpen()) return error;
  std::size_t done = 0;
  // An error ends the loop instead of returning, so that the close and the removal below still
  // run.
  while (error == 0 && done < content.size()) {
    IoResult written = file.write(content.data() + done, content.size() - done);
    error = written.error;
    done += static_cast<std::size_t>(written.value);
  }
  // Closed on every path before the rename or removal; its error counts only when no write failed
  // earlier.
  int closed = file.close();
  if (error == 0) error = closed;
  std::string target = hostDirectory;
  if (!target.empty() && target.back() != '/' && target.back() != '\\') target += '/';
  if (error == 0) error = renameOver(hostName, target + std::string(name));
  // The result of the removal is dropped, so the caller gets the error that caused it.
  if (error != 0) removeHostFile(hostName);
  return error;
}

int makeDirectories(std::string_view path) {
  if (path.empty() || isDirectory(path)) return 0;
  // The parent first: everything up to the last separator that has something before it.
  std::size_t end = path.size();
  while (end > 0 && (path[end - 1] == '/' || path[end - 1] == '\\')) --end;
  // Trailing separators are skipped: for "a/b/" end is 3, the separator found is at 1 and the
  // parent is "a". A path of separators alone gives end 0, and the search then looks at the first
  // byte only.
  std::size_t separator = path.find_last_of("/\\", end == 0 ? 0 : end - 1);
  // A separator at 0 is the root, which needs no creating; this and a path without separators end
  // the recursion.
  if (separator != std::string_view::npos && separator > 0) {
    int error = makeDirectories(path.substr(0, separator));
    if (error != 0) return error;
  }
  return makeDirectory(path);
}

int removeFile(std::string_view path) { return removeHostFile(hostPath(path)); }

}  // namespace platform
