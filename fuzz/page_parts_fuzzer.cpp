// Fuzzes the parts of a page: lines of page text of any length up to 255 bytes, of any kind
// (a heading, a block, a line that goes on with a link), with anchor marks and link codes,
// given to the page parts with any limit from 2000 to 65000, first as the trial and then as
// the parts it counted.
//
// Input: two bytes of the limit, then per line a byte of its kind, a byte of its length and
// its bytes (an LF in them is a space; a byte 1 is an anchor mark with the two bytes after
// it as its code, a byte 17 a link code with an anchor).
//
// What must hold: the writing makes as many parts as the trial counted, no part is larger
// than the limit, every part but the first begins with its heading and every part but the
// last ends with the link to the next, and the parts' lines without their navigation lines
// are the page's lines (the anchor codes aside, which parts number anew), none lost and none
// split.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/memory_parts.h"
#include "format/page_parts.h"
#include "fuzz_support.h"

using fixtures::MemoryParts;

namespace {

struct Line {
  std::string text;  // with its LF
  LineStart start;
  bool continuesLink;
};

// A code character, '0' to 'z', from any byte.
char codeChar(unsigned char c) { return static_cast<char>('0' + c % 75); }

std::vector<Line> readLines(std::string_view input) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at + 2 <= input.size()) {
    unsigned char kind = static_cast<unsigned char>(input[at]);
    std::size_t length = static_cast<unsigned char>(input[at + 1]) % 255;
    at += 2;
    std::string_view bytes = input.substr(at, length);
    at += bytes.size();
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && text.size() + 10 < 255; ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == '\n') {
        text += ' ';
      } else if (c == 1) {
        text += '\x01';
        text += codeChar(i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 1);
        text += codeChar(i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 1);
        i += 2;
      } else if (c == 17) {
        text += "\x11" "01:15001";
      } else {
        text += static_cast<char>(c);
      }
    }
    LineStart start = kind % 3 == 0 ? LineStart::none : kind % 3 == 1 ? LineStart::block
                                                                        : LineStart::heading;
    lines.push_back(Line{text + "\n", start, (kind & 4) != 0});
  }
  return lines;
}

// The text with every anchor mark's code made "##".
std::string maskedMarks(std::string text) {
  for (std::size_t at = text.find('\x01'); at != std::string::npos && at + 2 < text.size();
       at = text.find('\x01', at + 3)) {
    text[at + 1] = '#';
    text[at + 2] = '#';
  }
  return text;
}

// The lines of a text that are not empty.
std::vector<std::string> fullLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    if (lf > start) lines.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  FUZZ_REQUIRE(start == text.size());
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const std::int32_t limit = kSmallestPartLimit +
                             (static_cast<unsigned char>(input[0]) * 256 +
                              static_cast<unsigned char>(input[1])) %
                                 (kLargestPartLimit - kSmallestPartLimit + 1);
  std::vector<Line> lines = readLines(input.substr(2));

  FontWidths widths;
  PageParts parts(widths);
  PartLinks links;
  MemoryParts output;
  parts.setOutput(output);
  parts.setLinks(links);
  PageEntry page;
  page.id = 15001;
  output.beginPart(page.id);
  parts.beginTrial(limit, &page, page.id, "A title");
  for (const Line& line : lines) parts.takeLine(line.text, line.start, line.continuesLink);
  const std::int32_t count = parts.finish();
  FUZZ_REQUIRE(count >= 1);
  if (count > 1) {
    std::vector<PageId> ids;
    for (std::int32_t k = 0; k < count; ++k) ids.push_back(static_cast<PageId>(page.id + k));
    parts.beginWriting(limit, &page, ids, "A title");
    for (const Line& line : lines) parts.takeLine(line.text, line.start, line.continuesLink);
    FUZZ_REQUIRE(parts.finish() == count);
  }
  FUZZ_REQUIRE(output.order.size() == static_cast<std::size_t>(count));

  std::string whole;
  for (const Line& line : lines) whole += line.text;
  std::string own;
  for (std::int32_t k = 1; k <= count; ++k) {
    std::string part = output.parts[output.order[static_cast<std::size_t>(k - 1)]];
    FUZZ_REQUIRE(part.size() <= static_cast<std::size_t>(limit));
    if (count == 1) {
      FUZZ_REQUIRE(part == whole);  // a page that fits is written as it came
    }
    const std::string of = " of " + std::to_string(count) + ")";
    if (k > 1) {
      FUZZ_REQUIRE(part.starts_with("\x02" "A title (part " + std::to_string(k) + of));
      std::size_t navigation = part.find("Previous part (");
      FUZZ_REQUIRE(navigation != std::string::npos);
      part.erase(0, part.find('\n', navigation) + 1);
    }
    if (k < count) {
      const std::string next = "Next part (" + std::to_string(k + 1) + of + "\x10\n";
      FUZZ_REQUIRE(part.ends_with(next));
      part.erase(part.rfind('\n', part.size() - 2) + 1);
    }
    own += part;
  }
  FUZZ_REQUIRE(fullLines(maskedMarks(own)) == fullLines(maskedMarks(whole)));
  return 0;
}
