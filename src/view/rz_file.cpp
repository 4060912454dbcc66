#include "view/rz_file.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/text_routines.h"
#include "res/host_resources.h"
#include "res/resource_stream.h"

namespace {

// The reason the header and directory do not make a finished RZ file, or empty when they do.
std::string damage(const ResourceReader& reader, const RzHeader& header, std::int64_t fileSize) {
  std::int64_t directoryEnd =
      static_cast<std::int64_t>(header.directoryPosition) +
      static_cast<std::int64_t>(header.count) * static_cast<std::int64_t>(directoryEntrySize);
  if (header.directoryPosition < rzHeaderSize || directoryEnd > fileSize) {
    return "is not an RZ resource file: its directory lies outside the file";
  }
  std::vector<DirectoryEntry> filled;  // the entries that hold bytes
  for (std::size_t i = 0; i < reader.entryCount(); ++i) {
    const DirectoryEntry& entry = reader.entryAt(i);
    std::int64_t end = static_cast<std::int64_t>(entry.position) + entry.size;
    if (entry.position < static_cast<std::int32_t>(rzHeaderSize) || entry.size < 0 ||
        end > static_cast<std::int64_t>(header.directoryPosition)) {
      return "is damaged: resource " + intToText(entry.id).str() + " lies outside the resource data";
    }
    if (entry.size > 0) filled.push_back(entry);
  }
  // A writer puts every resource after the one before it. Entries that share bytes would let
  // a small file stand for any number of large pages, each read and shown in full.
  std::stable_sort(filled.begin(), filled.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    return a.position < b.position;
  });
  for (std::size_t i = 1; i < filled.size(); ++i) {
    const DirectoryEntry& before = filled[i - 1];
    if (static_cast<std::int64_t>(before.position) + before.size > filled[i].position) {
      return "is damaged: resources " + intToText(before.id).str() + " and " +
             intToText(filled[i].id).str() + " share bytes";
    }
  }
  return {};
}

}  // namespace

std::unique_ptr<ResourceReader> openRzFile(std::string_view path, std::string& reason) {
  std::unique_ptr<FileStream> file = openForReading(path);
  if (!file) {
    reason = kCannotBeOpened;
    return nullptr;
  }
  std::int64_t fileSize = file->getSize();
  unsigned char bytes[rzHeaderSize] = {};
  if (fileSize < static_cast<std::int64_t>(rzHeaderSize)) {
    reason = "is not an RZ resource file: it is too short for the header";
    return nullptr;
  }
  file->readExact(bytes, sizeof bytes);
  RzHeader header = decodeRzHeader(bytes);
  if (header.magic[0] == 'r' && header.magic[1] == 'z') {
    reason = "is an RZ resource file that was never finished (its writer stopped part-way)";
    return nullptr;
  }
  if (header.magic[0] != 'R' || header.magic[1] != 'Z') {
    reason = "is not an RZ resource file: it does not begin with \"RZ\"";
    return nullptr;
  }
  file->seek(0);
  std::unique_ptr<ResourceReader> reader = ResourceReader::open(std::move(file));
  if (!reader) {
    reason = "has a directory too large to hold";
    return nullptr;
  }
  reason = damage(*reader, header, fileSize);
  if (!reason.empty()) return nullptr;
  return reader;
}

std::vector<std::int16_t> resourceIds(const ResourceReader& reader) {
  std::vector<std::int16_t> ids;
  std::unordered_set<std::int16_t> seen;  // a file may hold 65535 entries
  for (std::size_t i = 0; i < reader.entryCount(); ++i) {
    std::int16_t id = reader.entryAt(i).id;
    if (seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

bool readWholeResource(ResourceReader& reader, std::int16_t id, std::string& bytes) {
  bytes.clear();
  if (!reader.selectResource(id)) return false;
  std::int32_t size = reader.resourceSize();
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  // The reader moves at most 65535 bytes at a time: a large page takes several reads.
  constexpr std::size_t kChunk = 32768;
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto wanted = static_cast<std::uint16_t>(std::min(kChunk, bytes.size() - done));
    std::uint16_t got = reader.read(bytes.data() + done, wanted);
    if (got == 0) {
      bytes.resize(done);
      return false;
    }
    done += got;
  }
  return true;
}
