// ResourceReader: reads the resources of one RZ file (format in resource_stream.h), and passes
// the lookups it cannot serve down a chain of further readers.
//
// The whole directory is read once, when the reader is made, and every lookup is a scan of it
// in memory; any file at all is accepted: whatever is missing from a short or damaged file
// reads as zeros, so a file that is not an RZ file simply has an empty (or useless) directory.
// Reading, positioning and the size always refer to the resource selected last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "res/file_stream.h"
#include "res/resource_stream.h"

class ResourceReader : public ResourceStream {
 public:
  // A reader on a file stream opened for reading. None when memory for the directory is short;
  // the file stream is then destroyed, which closes the file. The magic is not checked; a
  // header or directory that the file does not hold whole reads as zeros (an empty header
  // gives an empty directory), and the file stream then records the read error.
  static std::unique_ptr<ResourceReader> open(std::unique_ptr<FileStream> file);

  // Destroys the rest of the chain, the directory and the file stream.
  ~ResourceReader() override;

  // Selects the first resource of this id in this file, or else in the rest of the chain, and
  // positions at its first byte. False when no reader holds it; the earlier selection then
  // stays, except that a reader with an empty directory forgets its own.
  bool selectResource(std::int16_t id);

  // The size of the selected resource; negative when the directory says 2^31 or more, which
  // only a damaged file does.
  std::int32_t resourceSize() const { return size; }
  std::int32_t getSize() override { return size; }

  // True when this file's own directory (not the rest of the chain) holds the id.
  bool holdsResource(std::int16_t id) const;

  // The number of entries of this file's directory, from its header.
  std::uint16_t entryCount() const { return count; }
  // Entry i (below entryCount) of this file's directory, in file order.
  const DirectoryEntry& entryAt(std::size_t i) const { return directory[i]; }

  // Puts other at the end of the chain that begins at reader.
  friend void chainReader(ResourceReader& reader, std::unique_ptr<ResourceReader> other);

 private:
  ResourceReader(std::unique_ptr<FileStream> file, std::unique_ptr<DirectoryEntry[]> entries,
                 std::uint16_t entryCount);

  std::int32_t size = 0;  // size of the selected resource
  std::uint16_t count = 0;
  std::unique_ptr<DirectoryEntry[]> directory;  // count entries, in file order
};

void chainReader(ResourceReader& reader, std::unique_ptr<ResourceReader> other);
