// Whole runs over pages whose words, lines and runs are longer than a line of page text holds:
// a modern page keeps every character and every code (a word wider than the page is broken
// over lines), a classic page keeps the bytes it always had and says how many places lost
// text. Every character is 8 pixels wide unless a case says otherwise: 69 fill a line.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/page_text_check.h"
#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

const std::string kModern = "<!DOCTYPE html><body>";

// The lines of 69 characters that n characters c fill, and the rest, which the caller ends.
std::string filled(std::size_t n, char c) {
  std::string lines;
  for (; n > 69; n -= 69) lines += std::string(69, c) + "\n";
  return lines + std::string(n, c);
}

// The lines of a modern page's code block that n characters c fill: indented, and where a line
// goes on, after the mark in the indent (65 characters a line). The caller ends the last.
std::string codeLines(std::size_t n, char c) {
  std::string lines = "    ";
  for (std::size_t part = n < 65 ? n : 65; n > 0; part = n < 65 ? n : 65) {
    if (lines.size() > 4) lines += "\n  \xAF ";
    lines += std::string(part, c);
    n -= part;
  }
  return lines;
}

// Converts b.htm (the page 15001) and a.htm with the arguments before them.
fixtures::ProgramResult convert(TarvoDirectory& tarvo, const std::string& page,
                                std::vector<std::string> arguments = {}) {
  tarvo.write("b.htm", "<body>b");
  tarvo.write("a.htm", page);
  arguments.insert(arguments.end(), {"-np", "b.htm", "a.htm"});
  return tarvo.run(arguments);
}

std::string lostText(const std::string& places) {
  return "PAGEPAK: warning: File a.htm lost text in " + places + ": -m keeps all of it.\n";
}

std::string runOutput(const std::string& warnings = "") {
  return std::string(kBanner) + "\xFE Converting:\n  - b.htm\n  - a.htm\n" + warnings +
         "\xFE Generating `section contents' page\n";
}

}  // namespace

// A preformatted run of more than 255 bytes without a break, followed by a link or an anchor:
// the code stands whole where the text reaches it (before, the modern reading stored
// "x...x\x11" "15\x10 after" and "x...x\x01 after", the Id cut and the link text lost).
TEST(CodesNeverCut, LongPreformattedRunsKeepTheirLinksAndAnchors) {
  const std::string link = "<pre>" + std::string(252, 'x') + "<a href=\"b.htm\">to b</a> after</pre>";
  const std::string anchor = "<pre>" + std::string(254, 'x') + "<a name=here></a> after</pre>";
  struct Case {
    const char* what;
    std::string page;
    std::vector<std::string> arguments;
    fixtures::FontWidthTable widths;
    std::string text;
    std::string warnings;
  };
  fixtures::FontWidthTable narrow{};
  narrow.fill(2);
  const Case cases[] = {
      {"a link, modern", kModern + link, {}, fixtures::evenWidths(),
       codeLines(252, 'x') + "\x11" "15001to b\x10 \n  \xAF after\n", ""},
      {"an anchor, modern", kModern + anchor, {}, fixtures::evenWidths(),
       codeLines(254, 'x') + "\x01" "01 after\n", ""},
      // The classic reading cuts the line where it always did, and before the code it would
      // split: the written line never holds a code cut short.
      {"a link, classic", "<body>" + link, {"-c"}, fixtures::evenWidths(),
       std::string(69, 'x') + "\n", lostText("1 place")},
      {"an anchor, classic", "<body>" + anchor, {"-c"}, fixtures::evenWidths(),
       std::string(69, 'x') + "\n", lostText("1 place")},
      {"a link, classic, narrow characters", "<body>" + link, {"-c"}, narrow,
       std::string(252, 'x') + "\n", lostText("1 place")},
      {"a link, modern, narrow characters", kModern + link, {}, narrow,
       "    " + std::string(249, 'x') + "\n  \xAF xxx\x11" "15001to b\x10 after\n", ""},
  };
  for (const Case& c : cases) {
    TarvoDirectory tarvo(c.widths);
    fixtures::ProgramResult result = convert(tarvo, c.page, c.arguments);
    EXPECT_EQ(result.exitCode, 0) << c.what;
    EXPECT_EQ(result.out, runOutput(c.warnings)) << c.what;
    EXPECT_EQ(resource(tarvo, 15002), c.text) << c.what;
  }
}

// A table's code line that begins with a link, where the indent of 40 quotes leaves no room
// for a character: each line takes the code and a character (before, the link's code alone
// went on to the next line, and the run never ended). Text that no line has room for is lost,
// and the run says so.
TEST(CodesNeverCut, ATableCodeLineGoesOnWhereItsIndentLeavesNoRoom) {
  TarvoDirectory tarvo;
  std::string quotes;
  for (int depth = 0; depth < 40; ++depth) quotes += "<blockquote>";
  fixtures::ProgramResult result =
      convert(tarvo, kModern + quotes + "<table><tr><td><pre><a href=\"b.htm\">to b</a> after</pre>"
                     "</td><td>y</td></tr></table>");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("PAGEPAK: warning: File a.htm lost text in "), std::string::npos)
      << result.out;
  FontWidths widths;  // 8 pixels each, as QX.RES's font has them
  widths.widths[0] = 0;
  EXPECT_EQ(fixtures::pageTextFault(resource(tarvo, 15002), widths), "");
}

// A word wider than the page begins a line of its own and goes on over as many lines as it
// takes; the words after it follow on its last line. In a link every line carries the link.
// Before, the word was cut to the 69 characters of one line, and lost its tail past 255 bytes.
TEST(NothingCut, WordsWiderThanThePageAreBrokenOverLines) {
  const std::string url = "http://example.org/" + std::string(381, 'u');  // 400 characters
  TarvoDirectory tarvo;
  fixtures::ProgramResult result = convert(
      tarvo, kModern + "<p>See " + url + " for more, or <a href=b.htm>" + url + "</a>.</p>");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, runOutput());
  std::string expected = "See\nhttp://example.org/" + std::string(50, 'u') + "\n";
  for (int i = 0; i < 4; ++i) expected += std::string(69, 'u') + "\n";
  expected += std::string(55, 'u') + " for more, or\n";
  expected += "\x11" "15001http://example.org/" + std::string(50, 'u') + "\x10\n";
  for (int i = 0; i < 4; ++i) expected += "\x11" "15001" + std::string(69, 'u') + "\x10\n";
  expected += "\x11" "15001" + std::string(55, 'u') + "\x10.\n";
  EXPECT_EQ(resource(tarvo, 15002), expected);
}

// Texts longer than 255 bytes go on whole on a modern page: a preformatted line (before: cut
// at 255 bytes, even with -m), an image's alternative text (before: cut at 255 bytes, in the
// middle of a word) and a word that runs on past the 8192 bytes the input is read in at a
// time. The classic reading keeps its cuts and counts them.
TEST(NothingCut, LongTextsGoOnWhole) {
  std::string alt;
  for (int i = 0; i < 51; ++i) alt += i == 0 ? "abcde" : " abcde";  // 305 characters
  std::string altLines;
  for (int line = 0; line < 5; ++line) {
    for (int i = 0; i < (line < 4 ? 11 : 7); ++i) altLines += i == 0 ? "abcde" : " abcde";
    altLines += "\n";
  }
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"a preformatted line", "<pre>" + std::string(600, 'y') + "</pre>",
       codeLines(600, 'y') + "\n"},
      {"an image's text", "<p><img src=x.png alt=\"" + alt + "\"></p>", altLines},
      {"a word in a table's cell", "<table><tr><td>" + std::string(300, 'c') +
                                       "</td><td>b</td></tr></table>",
       std::string(69, 'c') + "\n  " + std::string(67, 'c') + "\n  " + std::string(67, 'c') +
           "\n  " + std::string(67, 'c') + "\n  " + std::string(30, 'c') + " | b\n"},
      {"a word longer than the read buffer", "<p>" + std::string(9000, 'w') + " end</p>",
       filled(9000, 'w') + " end\n"},
  };
  for (const Case& c : cases) {
    TarvoDirectory tarvo;
    fixtures::ProgramResult result = convert(tarvo, kModern + c.body);
    EXPECT_EQ(result.exitCode, 0) << c.what;
    EXPECT_EQ(result.out, runOutput()) << c.what;
    EXPECT_EQ(resource(tarvo, 15002), c.text) << c.what;
  }

  // The same in the classic reading: each cut line is one place that lost text.
  TarvoDirectory tarvo;
  fixtures::ProgramResult result =
      convert(tarvo, "<body><p>" + std::string(9000, 'w') + " end</p><pre>" +
                         std::string(600, 'y') + "</pre><p>" + alt + "</p>");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, runOutput(lostText("2 places")));
  EXPECT_EQ(resource(tarvo, 15002), std::string(69, 'w') + "\nend\n\n" +
                                        std::string(69, 'y') + "\n" + altLines + "\n");
}
