#include "page_conversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/memory_stream.h"
#include "fixtures/page_text_check.h"
#include "format/tag_conversion.h"
#include "fuzz_support.h"
#include "html/char_refs.h"
#include "run/conversion.h"
#include "run/run.h"

namespace {

bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool holdsAny(std::string_view text, std::string_view bytes) {
  return text.find_first_of(bytes) != std::string_view::npos;
}

const std::string_view kEndMarks("\0\x1A", 2);

void checkToken(const HtmlTokenizer& tokenizer) {
  std::string_view text = tokenizer.tokenText();
  std::string_view attributes = tokenizer.tokenAttributes();
  const bool modern = tokenizer.modern();
  if (tokenizer.tokenKind() != TokenStartTag) FUZZ_REQUIRE(attributes.empty());
  if (!modern) FUZZ_REQUIRE(attributes.size() <= HtmlTokenizer::classicAttributeLimit);
  switch (tokenizer.tokenKind()) {
    case TokenSpace:
      FUZZ_REQUIRE(!text.empty());
      for (char c : text) FUZZ_REQUIRE(isHtmlSpace(c));
      break;
    case TokenText:
      FUZZ_REQUIRE(!text.empty());
      // A modern page's '<' that begins no tag starts a text run of its own.
      FUZZ_REQUIRE(!holdsAny(modern ? text.substr(1) : text, " \t\r\n<"));
      FUZZ_REQUIRE(!holdsAny(text, kEndMarks));
      FUZZ_REQUIRE(!modern || text[0] != '<' || text.size() == 1 || text[1] != '/');
      break;
    case TokenStartTag:
      // The byte after '<' begins the name whatever it is (on a modern page a letter); the
      // rest stops at white space, '>' and the end mark (and '/' on a modern page).
      FUZZ_REQUIRE(!text.empty());
      FUZZ_REQUIRE(!holdsAny(text.substr(1), " \t\r\n>") && !holdsAny(text.substr(1), kEndMarks));
      if (modern) FUZZ_REQUIRE(text[0] >= 'A' && text[0] <= 'Z' && !holdsAny(text, "/"));
      FUZZ_REQUIRE(!holdsAny(text, "abcdefghijklmnopqrstuvwxyz"));
      FUZZ_REQUIRE(!holdsAny(attributes, kEndMarks));
      FUZZ_REQUIRE(attributes.empty() || !isHtmlSpace(attributes[0]));
      break;
    case TokenEndTag:
      FUZZ_REQUIRE(!holdsAny(text, ">\n") && !holdsAny(text, kEndMarks));
      FUZZ_REQUIRE(!holdsAny(text, "abcdefghijklmnopqrstuvwxyz"));
      if (modern) FUZZ_REQUIRE(!text.empty() && !holdsAny(text, " \t\r/"));
      break;
    case TokenEnd:
      break;
  }
}

// Every token to the end, kind, text and attributes in one text each.
std::vector<std::string> allTokens(HtmlTokenizer& tokenizer) {
  std::vector<std::string> tokens;
  while (tokenizer.nextToken() != TokenEnd) {
    tokens.push_back(std::to_string(tokenizer.tokenKind()) + " " + tokenizer.tokenText().str() +
                     " " + std::string(tokenizer.tokenAttributes()));
  }
  FUZZ_REQUIRE(tokenizer.nextToken() == TokenEnd);
  return tokens;
}

// The page read from a file gives the same tokens as read from memory, across the read
// buffer's boundaries too, and a look over the whole file first changes nothing.
void checkFileReading(std::string_view html, Reading reading, SourceEncoding encoding) {
  const std::filesystem::path path = fuzz::workDirectory() / "page.htm";
  fuzz::writeFile(path, html);
  HtmlTokenizer fromFile;
  FUZZ_REQUIRE(fromFile.openHtml(path.string()) == 0);
  InputSurvey survey = fromFile.surveyInput();
  FUZZ_REQUIRE(survey.start == html.substr(0, kReadingWindow));
  fromFile.setReading(reading, encoding, true);
  HtmlTokenizer fromMemory;
  fromMemory.openHtmlBytes(html);
  fromMemory.setReading(reading, encoding, true);
  FUZZ_REQUIRE(allTokens(fromFile) == allTokens(fromMemory));
}

bool holdsPageCode(std::string_view text) { return holdsAny(text, "\x01\x02\x03\x0B\x10\x11"); }

std::size_t lists(std::string_view stack) {
  std::size_t count = 0;
  for (char c : stack) {
    FUZZ_REQUIRE(std::string_view("123APTU").find(c) != std::string_view::npos);
    if (c == 'U') ++count;
  }
  return count;
}

}  // namespace

namespace fuzz {

ConvertedPage convertFuzzedPage(std::string_view input, unsigned flags, bool tokensOnly) {

  platform::Console console = platform::Console::forCapture();
  Run run(console);
  run.options.namedAnchors = (flags & 1) == 0;
  const Reading reading = (flags & 4) != 0 ? Reading::modern : Reading::classic;
  const SourceEncoding encoding =
      (flags & 8) != 0 ? SourceEncoding::windows1252 : SourceEncoding::utf8;
  if ((flags & 2) != 0 && input.size() >= 256) {
    for (std::size_t n = 0; n < 256; ++n) {
      auto width = static_cast<std::uint8_t>(input[n]);
      run.fontWidths.widths[n] = (width == 0 && n > 0) ? 8 : width;
    }
    input.remove_prefix(256);
  }
  PageId id = 15001;
  for (const char* name : {"a.htm", "b.htm", "verylong.htm", "page.htm"}) {
    run.pages.addPage(name);
    run.pages.findPage(name)->id = id++;
  }
  PageEntry& page = *run.pages.findPage("page.htm");

  HtmlTokenizer& tokenizer = run.tokenizer;
  tokenizer.openHtmlBytes(input);
  tokenizer.setReading(reading, encoding, true);
  bool bodyTag = true;
  if (scanHead(run, page)) {
    FUZZ_REQUIRE(!holdsPageCode(page.title));
    // A modern page's head may also end at the first token of its body.
    const Text& tag = tokenizer.tokenText();
    bodyTag = tokenizer.tokenKind() == TokenStartTag && (tag == "BODY" || tag == "FRAMESET");
    FUZZ_REQUIRE(bodyTag || reading == Reading::modern);
  } else {
    tokenizer.openHtmlBytes(input);  // all of it is body
    tokenizer.setReading(reading, encoding, true);
  }

  fixtures::MemoryStream output;
  Formatter& formatter = run.formatter;
  formatter.setOutput(output);
  if (bodyTag) {
    while (tokenizer.nextToken() == TokenSpace) {
    }
  }
  formatter.resetFormatter();
  formatter.rules = readingRules(reading);
  formatter.sourceEncoding = tokenizer.encoding();
  PageConversion conversion{page, formatter, run.pages, run.options.namedAnchors};
  bool stackEverFull = false;
  while (tokenizer.tokenKind() != TokenEnd) {
    checkToken(tokenizer);
    if (tokenizer.tokenKind() == TokenText && reading == Reading::classic) {
      FUZZ_REQUIRE(decodeText(tokenizer.tokenText()).size() <= tokenizer.tokenText().size());
    }
    convertToken(tokenizer, conversion);
    if (!tokensOnly) convertFlowingText(tokenizer, conversion);
    // A stack of 255 letters loses its oldest letter at the next push; until then it counts
    // every open list.
    if (formatter.contextStack.size() == ContextStack::capacity) stackEverFull = true;
    std::size_t open = lists(formatter.contextStack.str());
    if (!stackEverFull) FUZZ_REQUIRE(open == static_cast<std::size_t>(formatter.listDepth));
    tokenizer.nextToken();
  }
  formatter.finishPage();
  tokenizer.closeHtml();
  checkFileReading(input, reading, encoding);

  std::size_t written = 0;
  for (const std::string& line : output.writes) {
    std::string fault = fixtures::pageLineFault(line, run.fontWidths);
    if (!fault.empty()) fuzz::fail(fault.c_str(), __FILE__, __LINE__);
    written += line.size();
  }
  FUZZ_REQUIRE(written == output.bytes.size());
  return ConvertedPage{page.title.str(), output.bytes};
}

}  // namespace fuzz
