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
    content.append(buffer, static_cast<std::size_t>(got.value));
    if (got.error != 0) return got.error;
    if (got.value == 0) return 0;
  }
}

int removeFile(std::string_view path) { return removeHostFile(hostPath(path)); }

}  // namespace platform
