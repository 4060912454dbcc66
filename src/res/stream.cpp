#include "res/stream.h"

#include <cstring>

std::uint16_t Stream::write(const void*, std::uint16_t) { throw AbstractMethodCall{}; }

void Stream::truncate() { throw AbstractMethodCall{}; }

void Stream::error(std::int16_t code, std::int16_t info) {
  status = code;
  errorInfo = info;
}

void Stream::readExact(void* buffer, std::uint16_t count) {
  std::uint16_t got = read(buffer, count);
  if (got < count) {
    // Readers of fixed records must see zeros, never a mix of fresh and stale bytes, so the
    // whole buffer is cleared, not only the part that did not arrive.
    std::memset(buffer, 0, count);
    if (status == 0) error(StreamReadError, 0);
  }
}

void Stream::writeExact(const void* buffer, std::uint16_t count) {
  std::uint16_t written = write(buffer, count);
  if (written < count && status == 0) error(StreamWriteError, 0);
}
