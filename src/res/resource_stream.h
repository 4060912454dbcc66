// ResourceStream: a Stream over one resource of an RZ resource file at a time.
//
// An RZ file is a collection of numbered byte blocks, the resources, with a directory at its
// end. All numbers are little-endian:
//
//   offset 0   2 bytes   magic "RZ" ("rz" while the file is being written)
//   offset 2   4 bytes   directory position
//   offset 6   2 bytes   number of directory entries, unsigned
//   offset 8   ...       the bytes of the resources, one after another
//   directory  count x 10 bytes: one DirectoryEntry per resource, in the order begun
//
// A resource stream reads and positions through `current` (its file, or for a reader the next
// reader of its chain) relative to the current resource's first byte, `start`. Reading does not
// stop at the resource's end. The writer and the reader derive from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "res/file_stream.h"
#include "res/stream.h"

inline constexpr std::size_t rzHeaderSize = 8;
inline constexpr std::size_t directoryEntrySize = 10;

// One entry of an RZ directory, 10 bytes in the file: id (16 bits), the position of the
// resource's first byte (32 bits), its size in bytes (32 bits). A position or size of 2^31 or
// more reads as negative: the entry is damaged.
struct DirectoryEntry {
  std::int16_t id = 0;
  std::int32_t position = 0;
  std::int32_t size = 0;
};

// The 10 bytes of an entry in the file, and back.
void encodeDirectoryEntry(const DirectoryEntry& entry, unsigned char* bytes);
DirectoryEntry decodeDirectoryEntry(const unsigned char* bytes);

// The 8-byte file header.
struct RzHeader {
  char magic[2] = {0, 0};  // "RZ" in a finished file, "rz" in one being written
  std::uint32_t directoryPosition = 0;
  std::uint16_t count = 0;  // number of directory entries
};

void encodeRzHeader(const RzHeader& header, unsigned char* bytes);
RzHeader decodeRzHeader(const unsigned char* bytes);

class ResourceStream : public Stream {
 public:
  ResourceStream(const ResourceStream&) = delete;
  ResourceStream& operator=(const ResourceStream&) = delete;
  // Destroys the rest of the chain, one stream after the other, and the file stream.
  ~ResourceStream() override;

  // Reads from `current` at its present position, past the resource's end if asked to.
  std::uint16_t read(void* buffer, std::uint16_t count) override;
  // Goes to the position relative to the current resource's first byte.
  void seek(std::int32_t position) override;
  // The position relative to the current resource's first byte; -1 when it does not fit in
  // 32 bits.
  std::int32_t getPos() override;

  // The same as seek and getPos with 64-bit positions, for offsets read out of a file (an
  // offset near 2^32 plus a few bytes): a position beyond the end of the file reads nothing.
  void seek64(std::int64_t position);
  std::int64_t getPos64();

 protected:
  explicit ResourceStream(std::unique_ptr<FileStream> resourceFile);

  // Destroys the streams of the chain after this one; a long chain never nests destructors.
  void releaseChain();

  std::unique_ptr<ResourceStream> next;  // the next reader of a lookup chain; none for a writer
  std::unique_ptr<FileStream> file;      // the open resource file
  Stream* current = nullptr;             // `file`, or `next` when the resource lies down the chain
  // Position in `current` of the current resource's first byte. Held in 64 bits: a position
  // read from a damaged directory may be as large as 2^32 - 1.
  std::int64_t start = 0;
};
