/*
 * Sends resource bytes straight to the file and keeps their directory in a linked list of blocks
 * until close() appends it. A resource has no end mark: its size is the file's end minus `start`,
 * filled into its entry when the next one begins or the file closes. readBack and overwrite use
 * positions counted from the start of the file and leave it at its end, ready for the next append.
 * Errors held by the file stream reach the writer's status through noteFileError.
 */
#include "res/resource_writer.h"

#include <limits>
#include <new>
#include <utility>

namespace {

// A size or position computed from two 32-bit file positions, kept within 32 bits.
std::int32_t toInt32(std::int64_t value) {
  constexpr std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  // With start = -1, an end of 2147483647 gives a size of 2^31, which is cut to 2147483647.
  return static_cast<std::int32_t>(value < smallest ? smallest : value > largest ? largest : value);
}

// Releases a list of blocks one by one; a long directory never nests the destructors.
void releaseBlocks(std::unique_ptr<DirectoryBlock> block) {
  while (block) block = std::move(block->next);
}

}  // namespace

std::unique_ptr<DirectoryBlock> DirectoryBlock::make() {
  return std::unique_ptr<DirectoryBlock>(new (std::nothrow) DirectoryBlock());
}

std::unique_ptr<ResourceWriter> ResourceWriter::create(std::unique_ptr<FileStream> file) {
  if (!file) return nullptr;
  std::unique_ptr<DirectoryBlock> block = DirectoryBlock::make();
  if (!block) return nullptr;  // the file stream goes with the argument, closing the file
  return std::unique_ptr<ResourceWriter>(
      new (std::nothrow) ResourceWriter(std::move(file), std::move(block)));
}

ResourceWriter::ResourceWriter(std::unique_ptr<FileStream> resourceFile,
                               std::unique_ptr<DirectoryBlock> block)
    : ResourceStream(std::move(resourceFile)), firstBlock(std::move(block)) {
  lastBlock = firstBlock.get();
  // The placeholder header: the magic "rz" marks the file unfinished until close().
  unsigned char header[rzHeaderSize];
  encodeRzHeader(RzHeader{{'r', 'z'}, 0, 0}, header);
  file->writeExact(header, sizeof header);
}

ResourceWriter::~ResourceWriter() { releaseBlocks(std::move(firstBlock)); }

std::unique_ptr<DirectoryBlock> ResourceWriter::newBlock() { return DirectoryBlock::make(); }

void ResourceWriter::noteFileError() {
  if (status == 0 && file->status != 0) error(StreamWriteError, file->errorInfo);
}

bool ResourceWriter::beginResource(std::int16_t id) {
  if (closed) return false;
  // Only the entry begun last is compared: ids 7, 8, 7 make three entries, while 7, 7 makes one.
  if (lastBlock->count > 0 && lastBlock->entries[lastBlock->count - 1].id == id) {
    seek(0);
    return true;
  }
  std::int32_t end = file->getSize();
  noteFileError();
  // Filled in even if no block can be had below; the next begin or close() computes it again, so
  // bytes written meanwhile still count.
  if (lastBlock->count > 0) lastBlock->entries[lastBlock->count - 1].size = toInt32(end - start);
  if (lastBlock->count == DirectoryBlock::capacity) {
    std::unique_ptr<DirectoryBlock> block = newBlock();
    if (!block) return false;
    lastBlock->next = std::move(block);
    lastBlock = lastBlock->next.get();
  }
  // `start` moves only once there is room for the entry, and before seek(0), which is relative to
  // it.
  start = end;
  lastBlock->entries[lastBlock->count++] = DirectoryEntry{id, end, 0};
  seek(0);
  return true;
}

std::uint16_t ResourceWriter::write(const void* buffer, std::uint16_t count) {
  return file->write(buffer, count);
}

std::vector<DirectoryEntry> ResourceWriter::directory() {
  std::vector<DirectoryEntry> entries;
  for (const DirectoryBlock* block = firstBlock.get(); block != nullptr; block = block->next.get()) {
    entries.insert(entries.end(), block->entries, block->entries + block->count);
  }
  // The stored size of the current entry is not up to date, so the copy gets the real one. After
  // close() the list is empty and the closed file is not asked.
  if (!entries.empty()) entries.back().size = resourceSize();
  return entries;
}

bool ResourceWriter::readBack(std::int64_t position, char* buffer, std::size_t count) {
  if (closed) return false;
  std::int64_t end = file->getSize();
  file->seek64(position);
  for (std::size_t done = 0; done < count;) {
    // A count must fit in 16 bits: 70000 bytes go as 32768, 32768 and 4464.
    std::size_t chunk = count - done < 0x8000 ? count - done : 0x8000;
    file->readExact(buffer + done, static_cast<std::uint16_t>(chunk));
    done += chunk;
  }
  file->seek64(end);
  noteFileError();
  // An error recorded before this call also gives false.
  return status == 0;
}

void ResourceWriter::overwrite(std::int64_t position, std::string_view bytes) {
  if (closed) return;
  std::int64_t end = file->getSize();
  file->seek64(position);
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size() < 0x8000 ? bytes.size() : 0x8000;
    file->writeExact(bytes.data(), static_cast<std::uint16_t>(chunk));
    bytes.remove_prefix(chunk);
  }
  file->seek64(end);
  noteFileError();
}

std::int32_t ResourceWriter::resourceSize() {
  std::int32_t end = file->getSize();
  noteFileError();
  return toInt32(end - start);
}

bool ResourceWriter::close() {
  if (closed) return false;
  closed = true;

  std::int32_t end = file->getSize();
  // After a repeated begin the position may lie inside the resource, where the directory would
  // overwrite data.
  file->seek(end);
  if (lastBlock->count > 0) lastBlock->entries[lastBlock->count - 1].size = toInt32(end - start);

  std::size_t total = 0;
  std::unique_ptr<DirectoryBlock> block = std::move(firstBlock);
  lastBlock = nullptr;
  while (block) {
    unsigned char bytes[DirectoryBlock::capacity * directoryEntrySize];
    for (std::size_t i = 0; i < block->count; ++i) {
      encodeDirectoryEntry(block->entries[i], bytes + i * directoryEntrySize);
    }
    file->writeExact(bytes, static_cast<std::uint16_t>(block->count * directoryEntrySize));
    total += block->count;
    block = std::move(block->next);
  }

  unsigned char header[rzHeaderSize];
  encodeRzHeader(
      RzHeader{{'R', 'Z'}, static_cast<std::uint32_t>(end), static_cast<std::uint16_t>(total)},
      header);
  // The final header follows the directory, so a run that stops before this point leaves the magic
  // "rz".
  file->seek(0);
  file->writeExact(header, sizeof header);

  // A count beyond 16 bits cannot be written: such a file would lose its later entries.
  bool complete = status == 0 && file->status == 0 && total <= 0xFFFF;
  // Called before the results are combined, so that the file is closed even when `complete` is
  // false.
  bool fileClosed = file->close();
  return complete && fileClosed;
}
