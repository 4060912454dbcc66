// Fuzzes the tag conversion and the line builder with pages built of words and tags: no word
// is ever lost.
//
// Input: one byte of flags (bit 0: named anchors off; bit 1: the next 256 bytes give the
// font's widths, each 1 to 20 pixels), then one byte per piece of the page, each choosing a
// word (a marker of its own, "x1y", "x2y", ...) or a tag from a table, always followed by
// white space. The table holds every tag that acts, links with and without anchors, named
// anchors and frames, so lines fill up with codes that have no width; lists open at most
// eight deep, so that no prefix grows wider than the page; PRE is left out, since a
// preformatted line wider than the page is cut by design.
//
// What must hold: every line is whole page text (pageLineFault), and the markers come out in
// the order they went in, each one whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fixtures/memory_stream.h"
#include "fixtures/page_text_check.h"
#include "format/tag_conversion.h"
#include "fuzz_support.h"
#include "run/run.h"

namespace {

constexpr std::string_view kTags[] = {
    "<a href=a.htm>", "<a href=b.htm#x>", "<a href=#top name=top>", "<a name=n>",
    "<a href=QX-7.htm>", "<a href=nowhere.htm>", "</a>", "<p>", "</p>", "<br>", "<h1>",
    "</h1>", "<h2>", "</h2>", "<h3>", "</h3>", "<big>", "</big>", "<center>", "</center>",
    "<table>", "</table>", "<tr>", "</tr>", "<li>", "<dt>", "<dd>", "</ul>", "</ol>",
    "<frame src=a.htm name=\"left one\">", "<frame src=b.htm#y>", "<b>", "&amp;",
};
constexpr std::string_view kListTags[] = {"<ul>", "<ol>", "<dl>"};
constexpr std::size_t kDeepestLists = 8;

// The visible text of the page: its bytes without the codes and the bytes they carry.
std::string visibleText(std::string_view page) {
  std::string text;
  for (std::size_t i = 0; i < page.size(); ++i) {
    char c = page[i];
    if (c == 17) {
      i += (i + 3 < page.size() && page[i + 3] == ':') ? 8 : 5;
    } else if (c == 1) {
      i += 2;
    } else if (c != 2 && c != 3 && c != 11 && c != 16) {
      text += c;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);

  platform::Console console = platform::Console::forCapture();
  Run run(console);
  run.options.namedAnchors = (flags & 1) == 0;
  if ((flags & 2) != 0 && input.size() >= 256) {
    for (std::size_t n = 0; n < 256; ++n) {
      run.fontWidths.widths[n] = static_cast<std::uint8_t>(1 + static_cast<unsigned char>(input[n]) % 20);
    }
    input.remove_prefix(256);
  }
  PageId id = 15001;
  for (const char* name : {"a.htm", "b.htm", "page.htm"}) {
    run.pages.addPage(name);
    run.pages.findPage(name)->id = id++;
  }

  std::string html;
  std::size_t words = 0;
  std::size_t lists = 0;
  for (char choice : input) {
    auto c = static_cast<unsigned char>(choice);
    constexpr std::size_t tagCount = sizeof kTags / sizeof kTags[0];
    if (c < 128) {
      html += "x" + std::to_string(++words) + "y";
    } else if (c - 128u < tagCount) {
      html += kTags[c - 128u];
    } else if (lists < kDeepestLists) {
      html += kListTags[c % 3];
      ++lists;
    }
    html += (c % 7 == 0) ? "\r\n" : " ";
  }

  fixtures::MemoryStream output;
  Formatter& formatter = run.formatter;
  formatter.setOutput(output);
  formatter.resetFormatter();
  HtmlTokenizer& tokenizer = run.tokenizer;
  tokenizer.openHtmlBytes(html);
  PageConversion conversion{*run.pages.findPage("page.htm"), formatter, run.pages,
                            run.options.namedAnchors};
  while (tokenizer.nextToken() != TokenEnd) convertToken(tokenizer, conversion);
  formatter.finishPage();

  for (const std::string& line : output.writes) {
    std::string fault = fixtures::pageLineFault(line, run.fontWidths);
    if (!fault.empty()) fuzz::fail(fault.c_str(), __FILE__, __LINE__);
  }
  const std::string text = visibleText(output.bytes);
  std::size_t at = 0;
  for (std::size_t n = 1; n <= words; ++n) {
    std::string marker = "x" + std::to_string(n) + "y";
    at = text.find(marker, at);
    FUZZ_REQUIRE(at != std::string::npos);
    at += marker.size();
  }
  return 0;
}
