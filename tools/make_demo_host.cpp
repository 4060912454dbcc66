// Writes the QX.RES of the demo Tarvo directory: a proportional font (resource 3903), Tarvo's
// contents page (resource 11111) and two of Tarvo's own help pages, which the contents page
// links to. It uses the product's own RZ writer.
//
//   make_demo_host PATH/QX.RES
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "res/file_stream.h"
#include "res/resource_writer.h"

namespace {

// Plausible widths in pixels of a proportional screen font.
std::array<unsigned, 256> demoWidths() {
  std::array<unsigned, 256> widths{};
  widths.fill(8);
  widths[0] = 0;
  const std::string narrow = "iIl.,:;'!|`";
  const std::string slim = "fjrt()[]{}\" -";
  const std::string wide = "mwMW@";
  const std::string capitals = "ABCDEFGHJKLNOPQRSTUVXYZ&%#";
  for (unsigned c = 32; c < 127; ++c) {
    char ch = static_cast<char>(c);
    if (narrow.find(ch) != std::string::npos) widths[c] = 3;
    else if (slim.find(ch) != std::string::npos) widths[c] = 5;
    else if (wide.find(ch) != std::string::npos) widths[c] = 11;
    else if (capitals.find(ch) != std::string::npos) widths[c] = 9;
    else widths[c] = 7;  // lower-case letters, digits, other signs
  }
  widths[' '] = 4;
  for (unsigned c = 128; c < 256; ++c) widths[c] = c == 0xFE ? 7 : 8;
  return widths;
}

// The font resource: a 32-bit offset X at byte 4, then at X + 6 one 8-byte record per
// character whose 16-bit value at byte 6 is the character's width.
std::string fontResource() {
  const std::uint32_t x = 10;
  std::string font = "QXF1";
  for (int shift = 0; shift < 32; shift += 8) font += static_cast<char>((x >> shift) & 0xFF);
  font.resize(x + 6, '\0');
  font[10] = 14;  // line height
  font[12] = 11;  // base line
  std::array<unsigned, 256> widths = demoWidths();
  for (unsigned c = 0; c < 256; ++c) {
    std::string record(8, '\0');
    record[0] = static_cast<char>(c * 16 & 0xFF);  // where the glyph's bits lie
    record[1] = static_cast<char>(c >> 4);
    record[6] = static_cast<char>(widths[c] & 0xFF);
    record[7] = static_cast<char>(widths[c] >> 8);
    font += record;
  }
  return font;
}

std::string pageLink(const char* id, const char* text) {
  return std::string("\x11") + id + text + "\x10";
}

bool write(ResourceWriter& writer, std::int16_t id, const std::string& bytes) {
  if (!writer.beginResource(id)) return false;
  writer.writeExact(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  return writer.status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_host PATH/QX.RES\n");
    return 2;
  }
  auto file = std::make_unique<FileStream>(argv[1], FileStream::Mode::create);
  if (file->status != 0) {
    std::fprintf(stderr, "make_demo_host: cannot create %s\n", argv[1]);
    return 1;
  }
  std::unique_ptr<ResourceWriter> writer = ResourceWriter::create(std::move(file));
  const std::string contents = std::string("\x02Tarvo Help\n\n") +
                               "\xFE " + pageLink("00100", "Getting started") + "\n" +
                               "\xFE " + pageLink("00101", "Keys and commands") + "\n";
  const std::string gettingStarted =
      "\x02Getting started\n\nStart Tarvo from its own directory. The " +
      pageLink("00101", "keys") + " are listed\non a page of their own.\n";
  const std::string keys = "\x03<<< Keys and commands >>>\n\nF1  this help\nF10 quit\n";
  bool ok = writer && write(*writer, 3903, fontResource()) && write(*writer, 100, gettingStarted) &&
            write(*writer, 101, keys) && write(*writer, 11111, contents) && writer->close();
  if (!ok) {
    std::fprintf(stderr, "make_demo_host: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
