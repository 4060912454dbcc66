#include "res/resource_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// Reads count directory entries from the file's position. When the file does not hold them
// all, every entry is zero (a short directory is no directory) and the file stream records
// the read error.
void readDirectory(FileStream& file, DirectoryEntry* entries, std::size_t count) {
  constexpr std::size_t entriesPerChunk = 640;
  unsigned char bytes[entriesPerChunk * directoryEntrySize];
  std::size_t done = 0;
  while (done < count) {
    std::size_t entriesNow = std::min(entriesPerChunk, count - done);
    std::uint16_t wanted = static_cast<std::uint16_t>(entriesNow * directoryEntrySize);
    if (file.read(bytes, wanted) < wanted) {
      std::fill(entries, entries + count, DirectoryEntry{});
      if (file.status == 0) file.error(StreamReadError, 0);
      return;
    }
    for (std::size_t i = 0; i < entriesNow; ++i) {
      entries[done + i] = decodeDirectoryEntry(bytes + i * directoryEntrySize);
    }
    done += entriesNow;
  }
}

}  // namespace

std::unique_ptr<ResourceReader> ResourceReader::open(std::unique_ptr<FileStream> file) {
  if (!file) return nullptr;
  unsigned char header[rzHeaderSize];
  file->readExact(header, sizeof header);  // a short header reads as zeros: no entries
  RzHeader fields = decodeRzHeader(header);
  std::uint16_t count = fields.count;

  // Up to 65535 entries: the directory is held whole, however large its header says it is.
  std::unique_ptr<DirectoryEntry[]> entries(new (std::nothrow) DirectoryEntry[count]);
  if (!entries) return nullptr;  // the file stream goes with the argument, closing the file

  // A position of 2^31 or more lies beyond any file this program reads: nothing is there.
  file->seek64(fields.directoryPosition);
  readDirectory(*file, entries.get(), count);

  return std::unique_ptr<ResourceReader>(
      new (std::nothrow) ResourceReader(std::move(file), std::move(entries), count));
}

ResourceReader::ResourceReader(std::unique_ptr<FileStream> resourceFile,
                               std::unique_ptr<DirectoryEntry[]> entries,
                               std::uint16_t entryCount)
    : ResourceStream(std::move(resourceFile)), count(entryCount), directory(std::move(entries)) {}

ResourceReader::~ResourceReader() {
  releaseChain();
  directory.reset();
  file.reset();
}

bool ResourceReader::selectResource(std::int16_t id) {
  bool found = false;
  if (count == 0) {
    start = 0;
    size = 0;
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      if (directory[i].id == id) {
        // A position that reads as negative lies at 2^31 or beyond, where nothing is.
        start = static_cast<std::uint32_t>(directory[i].position);
        size = directory[i].size;
        found = true;
        break;
      }
    }
  }
  if (found) {
    current = file.get();
  } else if (next && static_cast<ResourceReader*>(next.get())->selectResource(id)) {
    current = next.get();
    start = 0;
    size = next->getSize();
    found = true;
  }
  if (found) seek(0);
  return found;
}

bool ResourceReader::holdsResource(std::int16_t id) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (directory[i].id == id) return true;
  }
  return false;
}

void chainReader(ResourceReader& reader, std::unique_ptr<ResourceReader> other) {
  ResourceReader* last = &reader;
  while (last->next) last = static_cast<ResourceReader*>(last->next.get());
  last->next = std::move(other);
}
