// Fuzzes the viewer's reading of page text: any bytes as a page, taken apart into lines and
// codes, shown as text and as a web page.
//
// The lines must cover the page's bytes exactly, each as wide as the width measure says; the
// text they show holds no code byte; the terminal text and the web page are valid UTF-8 without
// control characters but tabs (and the web page's line ends); and the web page has one element
// for every stored line and closes every link it opens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/page_text.h"
#include "fuzz_support.h"
#include "view/page_lines.h"
#include "view/site_export.h"
#include "view/text_view.h"

namespace {

// True when the bytes are valid UTF-8 and hold no control character but the ones allowed.
bool cleanUtf8(std::string_view bytes, std::string_view allowedControls) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF                 ? 3
                         : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                        : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    if ((lead < 32 || lead == 127) && allowedControls.find(bytes[i]) == std::string_view::npos) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

bool isCode(char c) {
  return c == kAnchorMark || c == kHeading1Marker || c == kHeading2Marker || c == kBracketEscape ||
         c == kLinkEnd || c == kLinkStart;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FontWidths widths;
  for (unsigned c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(c % 7 + 1);

  ViewedPage page;
  page.id = 15000;
  page.ownPage = true;
  page.size = static_cast<std::int32_t>(size);
  page.lines = decodePage(bytes, widths);

  std::size_t offset = 0;
  for (const PageLine& line : page.lines) {
    FUZZ_REQUIRE(line.length > 0 && offset + line.length <= size);
    std::string_view stored = bytes.substr(offset, line.length);
    if (stored.back() == '\n') stored.remove_suffix(1);
    FUZZ_REQUIRE(stored.find('\n') == std::string_view::npos);
    FUZZ_REQUIRE(line.width == textWidth(stored, widths));
    std::string shown = lineText(line);
    FUZZ_REQUIRE(shown.size() <= stored.size());
    for (char c : shown) FUZZ_REQUIRE(!isCode(c) && c != '\n');
    FUZZ_REQUIRE(cleanUtf8(lineAsText(line), "\t"));
    for (const PagePiece& piece : line.pieces) {
      if (piece.kind == PagePiece::Kind::Anchor) page.anchors.insert(piece.anchor);
    }
    offset += line.length;
  }
  FUZZ_REQUIRE(offset == size);

  PageSet set;
  set.add(page);
  std::string document = pageDocument(*set.find(15000), set, widths);
  FUZZ_REQUIRE(cleanUtf8(document, "\t\n"));
  FUZZ_REQUIRE(count(document, "<div id=\"l") == page.lines.size());
  FUZZ_REQUIRE(count(document, "<a ") == count(document, "</a>"));
  return 0;
}
