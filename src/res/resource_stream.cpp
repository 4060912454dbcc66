/*
 * Converts directory entries and the file header to and from their little-endian bytes, and moves
 * a stream relative to the current resource. Seeks add `start` and positions subtract it, so
 * callers count from the resource's first byte while `current` works in its own positions. When
 * `current` is the next stream of the chain, that stream applies its own `start` in turn.
 */
#include "res/resource_stream.h"

#include <limits>
#include <utility>

namespace {

void putLittleEndian16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

void putLittleEndian32(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

std::uint16_t getLittleEndian16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t getLittleEndian32(const unsigned char* bytes) {
  // Each byte is widened to 32 unsigned bits before the shift: as an int, a byte of 0x80 or more
  // shifted by 24 would reach the sign bit.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

void encodeDirectoryEntry(const DirectoryEntry& entry, unsigned char* bytes) {
  // A negative id keeps its bit pattern: -1 is written as FF FF, and the cast in
  // decodeDirectoryEntry gives -1 again.
  putLittleEndian16(bytes, static_cast<std::uint16_t>(entry.id));
  putLittleEndian32(bytes + 2, static_cast<std::uint32_t>(entry.position));
  putLittleEndian32(bytes + 6, static_cast<std::uint32_t>(entry.size));
}

DirectoryEntry decodeDirectoryEntry(const unsigned char* bytes) {
  DirectoryEntry entry;
  entry.id = static_cast<std::int16_t>(getLittleEndian16(bytes));
  entry.position = static_cast<std::int32_t>(getLittleEndian32(bytes + 2));
  entry.size = static_cast<std::int32_t>(getLittleEndian32(bytes + 6));
  return entry;
}

void encodeRzHeader(const RzHeader& header, unsigned char* bytes) {
  bytes[0] = static_cast<unsigned char>(header.magic[0]);
  bytes[1] = static_cast<unsigned char>(header.magic[1]);
  putLittleEndian32(bytes + 2, header.directoryPosition);
  putLittleEndian16(bytes + 6, header.count);
}

RzHeader decodeRzHeader(const unsigned char* bytes) {
  RzHeader header;
  header.magic[0] = static_cast<char>(bytes[0]);
  header.magic[1] = static_cast<char>(bytes[1]);
  header.directoryPosition = getLittleEndian32(bytes + 2);
  header.count = getLittleEndian16(bytes + 6);
  return header;
}

// `file` is declared before `current`, so it already holds the stream when `file.get()` runs; the
// moved-from parameter would give null.
ResourceStream::ResourceStream(std::unique_ptr<FileStream> resourceFile)
    : file(std::move(resourceFile)), current(file.get()) {}

ResourceStream::~ResourceStream() { releaseChain(); }

void ResourceStream::releaseChain() {
  // Each stream is unlinked from its successor before it goes, so none destroys a chain.
  while (next) next = std::move(next->next);
  // `current` may have pointed to a stream just destroyed.
  current = file.get();
}

std::uint16_t ResourceStream::read(void* buffer, std::uint16_t count) {
  return current->read(buffer, count);
}

void ResourceStream::seek(std::int32_t position) { seek64(position); }

void ResourceStream::seek64(std::int64_t position) {
  // start lies between -1 (a writer whose file failed) and 2^32, so only an absurd position
  // could overflow the sum: it stops at the limit (far beyond the end, or before the start).
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
  std::int64_t target;
  // The sign of `start` is tested first so that the subtraction itself cannot overflow. With start
  // = -1 and the smallest position, position < smallest + 1 holds and the target stays at the
  // limit.
  if (start > 0 && position > largest - start) {
    target = largest;
  } else if (start < 0 && position < smallest - start) {
    target = smallest;
  } else {
    target = start + position;
  }
  // For a writer `next` is null and `current` is the file, so the second branch is taken.
  if (current == next.get()) {
    next->seek64(target);
  } else {
    file->seek64(target);
  }
}

std::int64_t ResourceStream::getPos64() {
  std::int64_t here = current == next.get() ? next->getPos64() : file->getPos64();
  return here - start;
}

std::int32_t ResourceStream::getPos() {
  std::int64_t position = getPos64();
  if (position < std::numeric_limits<std::int32_t>::min() ||
      position > std::numeric_limits<std::int32_t>::max()) {
    return -1;
  }
  return static_cast<std::int32_t>(position);
}
