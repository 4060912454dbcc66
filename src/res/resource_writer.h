// ResourceWriter: writes one RZ resource file (format in resource_stream.h).
//
// Resources are begun by id and written one after another from offset 8; the directory is
// collected in memory, 64 entries per block, and written only when the file is closed. Until
// then the file carries the magic "rz" and six zero bytes, so a file that was never closed is
// recognisably unfinished: neither the destructor nor anything else on the way out of a fatal
// error finishes it. Only close() writes the directory and the final header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "res/file_stream.h"
#include "res/resource_stream.h"

// Directory entries collected in memory. A new block is zero-filled.
struct DirectoryBlock {
  static constexpr std::size_t capacity = 64;

  // A new zero-filled block, or none when memory is short.
  static std::unique_ptr<DirectoryBlock> make();

  std::unique_ptr<DirectoryBlock> next;
  std::uint16_t count = 0;  // entries used, 0 to 64
  DirectoryEntry entries[capacity] = {};
};

class ResourceWriter : public ResourceStream {
 public:
  // A writer on a file stream just created for writing; it writes the header "rz" and six zero
  // bytes. None when memory for the first directory block is short; the file stream is then
  // destroyed, which closes the file.
  static std::unique_ptr<ResourceWriter> create(std::unique_ptr<FileStream> file);

  // Releases the directory and closes the file without finishing it (no directory, no "RZ").
  ~ResourceWriter() override;

  // Makes the resource with this id the current one: what is written next becomes its data.
  // Beginning the id of the resource begun last again makes no new entry and goes back to that
  // resource's first byte, so the new data overwrites it (its size never shrinks). False when
  // memory for a further directory block is short: then no entry is made, and the current
  // resource and the file position stay as they were. False, too, once the file is closed.
  bool beginResource(std::int16_t id);

  // Appends to the current resource. A write error is recorded in the file stream's status;
  // writeExact on the writer records it in the writer's own status.
  std::uint16_t write(const void* buffer, std::uint16_t count) override;

  // The number of bytes of the current resource so far. A failure of the file found on the way
  // is recorded in the writer's status as a write error.
  std::int32_t resourceSize();
  std::int32_t getSize() override { return resourceSize(); }

  // The entries of the resources begun so far, in their order, the current one with its size
  // so far.
  std::vector<DirectoryEntry> directory();
  // Reads count bytes at that position of the file (inside a resource already written) and goes
  // back to the end of the file. False, with the error recorded, when they cannot be read.
  bool readBack(std::int64_t position, char* buffer, std::size_t count);
  // Writes the bytes over what the file holds at that position (inside a resource already
  // written), and goes back to the end of the file. A write error is recorded as write does.
  void overwrite(std::int64_t position, std::string_view bytes);

  // Finishes the file: sets the size of the last resource, appends the directory, writes the
  // header "RZ" with the directory position and the entry count, and closes the file. True only
  // when every write since the writer was made (the resources, the directory and the header)
  // and the close itself succeeded, and the entry count fits in 16 bits. A second call does
  // nothing and returns false.
  bool close();

 protected:
  // Takes the file stream and a first block (not null) and writes the placeholder header.
  ResourceWriter(std::unique_ptr<FileStream> file, std::unique_ptr<DirectoryBlock> firstBlock);

  // A further directory block, or none when memory is short.
  virtual std::unique_ptr<DirectoryBlock> newBlock();

 private:
  // Records a failure of the file as a write error of the writer.
  void noteFileError();

  std::unique_ptr<DirectoryBlock> firstBlock;
  DirectoryBlock* lastBlock = nullptr;  // the block that receives new entries
  bool closed = false;
};
