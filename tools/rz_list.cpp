// Lists the resources of an RZ file, and shows page text as Tarvo's codes make it look:
//
//   rz_list FILE.RES            one line per resource: id, position, size
//   rz_list FILE.RES ID         the page text of resource ID, codes in brackets
//
// In the page text, [H1] and [H2] are the heading markers, [link ID#A] ... [/link] a link to a
// page (and anchor code A), [anchor A] an anchor mark and [esc] the bracket escape; other
// bytes are shown as they are.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "res/file_stream.h"
#include "platform/console.h"
#include "res/resource_reader.h"

namespace {

std::string shown(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 2) {
      out += "[H1]";
    } else if (c == 3) {
      out += "[H2]";
    } else if (c == 11) {
      out += "[esc]";
    } else if (c == 16) {
      out += "[/link]";
    } else if (c == 1 && i + 2 < text.size()) {
      out += "[anchor " + text.substr(i + 1, 2) + "]";
      i += 2;
    } else if (c == 17) {
      bool anchored = i + 3 < text.size() && text[i + 3] == ':';
      std::size_t length = anchored ? 8 : 5;
      std::string code = text.substr(i + 1, length);
      out += anchored ? "[link " + code.substr(3) + "#" + code.substr(0, 2) + "]" : "[link " + code + "]";
      i += length;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: rz_list FILE.RES [ID]\n");
    return 2;
  }
  auto file = std::make_unique<FileStream>(argv[1], FileStream::Mode::read);
  if (file->status != 0) {
    std::fprintf(stderr, "rz_list: cannot open %s\n", argv[1]);
    return 1;
  }
  std::unique_ptr<ResourceReader> reader = ResourceReader::open(std::move(file));
  if (!reader) return 1;
  if (argc == 2) {
    FileStream directory(argv[1], FileStream::Mode::read);
    unsigned char bytes[rzHeaderSize];
    directory.readExact(bytes, sizeof bytes);
    RzHeader header = decodeRzHeader(bytes);
    std::printf("%u resources\n", header.count);
    directory.seek64(header.directoryPosition);
    for (unsigned i = 0; i < header.count; ++i) {
      unsigned char entryBytes[directoryEntrySize];
      directory.readExact(entryBytes, sizeof entryBytes);
      DirectoryEntry entry = decodeDirectoryEntry(entryBytes);
      std::printf("  id %5d  at %8d  %6d bytes\n", entry.id, entry.position, entry.size);
    }
    return 0;
  }
  auto id = static_cast<std::int16_t>(std::atoi(argv[2]));
  if (!reader->selectResource(id)) {
    std::fprintf(stderr, "rz_list: no resource %d\n", id);
    return 1;
  }
  std::int32_t size = reader->resourceSize();
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  reader->readExact(text.data(), static_cast<std::uint16_t>(text.size()));
  // Through the console, so that a UTF-8 terminal shows code page 437 as it reads in Tarvo.
  platform::Console console = platform::Console::forSystem();
  std::string page = shown(text);
  for (std::size_t start = 0; start < page.size();) {
    std::size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    console.line(page.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
