// Whole runs over the small forms of modern pages that a browser shows and plain text loses:
// powers, lists numbered by their style, images side by side, links without visible text and
// quotes. Each case gives the page text of one page (every character 8 pixels wide, b.htm the
// page 15001), and the classic reading of the same body keeps its bytes.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

struct FormCase {
  const char* what;
  std::string body;
  std::string modern;   // the page text in the modern reading
  std::string classic;  // the same body in the classic reading (-c)
};

}  // namespace

TEST(SmallForms, ModernPagesShowThemAsABrowserDoes) {
  const FormCase cases[] = {
      // Before: "232, x-1".
      {"a superscript after a letter or a digit",
       "<p>2<sup>32</sup>, x<sup>-1</sup>, <sup>1</sup>, e<sub>2</sub>, "
       "<a href=b.htm>v2</a><sup>2</sup>, 2<sup><small></small></sup>3</p>",
       "2^32, x^-1, 1, e2, \x11" "15001v2\x10^2, 23\n",
       "232, x-1, 1, e2, \x11" "15001v2\x10 2, 23\n\n"},
      // Before: every list numbered 1, 2 (or by TYPE alone).
      {"numbers by a class or a list-style-type",
       "<ol class=\"loweralpha simple\"><li>a</li><li>b</li></ol>"
       "<ol type=a style=\"margin: 0; LIST-STYLE-TYPE : upper-roman\"><li>c</li><li>d</li></ol>"
       "<ol class=upperalpha start=3><li>e</li></ol>"
       "<ol style=\"list-style: inside lower-roman\"><li>f</li><li>g</li></ol>",
       "a. a\nb. b\n\nI. c\nII. d\n\nC. e\n\ni. f\nii. g\n",
       "1. a\n\n2. b\n\n1. c\n\n2. d\n\n1. e\n\n1. f\n\n2. g\n\n"},
      // Before: 1 and 2, then "EWV" for 4000.
      {"numbers by the rules of a STYLE element, roman ones up to 3999",
       "<style>ol.steps { list-style-type: upper-roman } ol ol { list-style: lower-alpha }</style>"
       "<ol class=steps start=3999><li>a<ol><li>b</li></ol></li><li>c</li></ol>",
       "MMMCMXCIX. a\n  1. b\n4000. c\n",
       "ol.steps { list-style-type: upper-roman } ol ol { list-style:\nlower-alpha }\n\n"
       "1. a\n\n  1. b\n\n2. c\n\n"},
      // Before: "Gnome2 LogoW3C Logox".
      {"images side by side",
       "<p><img alt=\"Gnome2 Logo\"><img alt=\"W3C Logo\"><a href=b.htm><img alt=x></a>"
       "<img src=y.png><img alt=z>. <img alt=w>a</p>",
       "Gnome2 Logo W3C Logo \x11" "15001x\x10 z. wa\n",
       "\x11" "15001\x10. a\n\n"},
      // Before: a link code and its end around nothing after every heading.
      {"links without visible text",
       "<h2 id=t>Title<a class=headerlink href=\"#t\">&para;</a></h2>"
       "<p>See <a href=b.htm> </a> this<a href=b.htm><img src=x.png></a>.</p>",
       "\x03<<< \x01" "01Title >>>\n\nSee this.\n",
       "\x03<<< Title\x11" "01:15002\xB6\x10 >>>\n\nSee \x11" "15001 \x10 this\x11" "15001\x10 .\n\n"},
      // Before: "\x11" "15001 Made with Logo \x10 and \x11" "15001text \x10." and
      // "\x11" "15001A \x10   x": the space after a link's start or before its end was the link's.
      {"a link ends at its last character, an image's text too",
       "<p><a href=b.htm>Logo <img alt=\"pic\"></a> after, <a href=b.htm>\n"
       "<img alt=\"Made with Logo\">\n</a> and <a href=b.htm>text <img src=x.png></a>.</p>"
       "<table><tr><td><a href=b.htm><img alt=A> </a></td><td>x</td></tr></table>",
       "\x11" "15001Logo pic\x10 after, \x11" "15001Made with Logo\x10 and \x11"
       "15001text\x10 .\n\n\x11" "15001A\x10   x\n",
       "\x11" "15001Logo \x10 after, \x11" "15001 \x10 and \x11" "15001text \x10 .\n\n\x11"
       "15001\x10x\n"},
      // Before: the quote's lines began where the text around them begins.
      {"quotes", "<p>Before</p><blockquote><p>Quoted text long enough to wrap over the end of "
                 "the line of the page once.</p><blockquote><p>deeper</p></blockquote>"
                 "<ul><li>item</li></ul><p>still</p></blockquote><p>after</p>",
       "Before\n\n  Quoted text long enough to wrap over the end of the line of the\n"
       "  page once.\n\n    deeper\n\n  \xFE item\n\n  still\n\nafter\n",
       "Before\n\nQuoted text long enough to wrap over the end of the line of the page\n"
       "once.\n\ndeeper\n\n\xFE item\n\nstill\n\nafter\n\n"},
      // Before: "  \x02Title\n\n  \x03mid\n": the marker that begins a heading's or a centred
      // line came after the quote's indent, where Tarvo shows it as a character.
      {"a quote inside a heading or a centred line",
       "<h1><blockquote>Title</blockquote></h1><center><blockquote>mid</blockquote>dle</center>"
       "<p>x</p>",
       "\x02Title\n\n\x03mid\n\x03" "dle\n\nx\n", "\x02Title\n\n\x03middle\n\nx\n\n"},
  };
  for (const FormCase& c : cases) {
    TarvoDirectory tarvo;
    tarvo.write("b.htm", "<body>b");
    tarvo.write("a.htm", "<!DOCTYPE html><body>" + c.body);
    fixtures::ProgramResult result = tarvo.run({"-np", "b.htm", "a.htm"});
    EXPECT_EQ(result.exitCode, 0) << c.what << result.out;
    EXPECT_EQ(resource(tarvo, 15002), c.modern) << c.what;
    result = tarvo.run({"-c", "-np", "b.htm", "a.htm"});
    EXPECT_EQ(result.exitCode, 0) << c.what << result.out;
    EXPECT_EQ(resource(tarvo, 15002), c.classic) << c.what;
  }
}

// The rules of the head's STYLE elements and of those in the body number the lists after
// them, in each reading of a page written as parts too.
TEST(SmallForms, StyleElementsNumberTheListsOfEveryPart) {
  std::string page =
      "<!DOCTYPE html><html><head><style>ol.steps { list-style-type: upper-roman }</style>"
      "</head><body>";
  for (int i = 0; i < 60; ++i) page += "<p>A paragraph of words to fill the page.</p>";
  page += "<ol class=steps><li>x</li><li>y</li></ol><style>ol { list-style: lower-alpha }</style>"
          "<ol><li>z</li></ol>";
  TarvoDirectory tarvo;
  tarvo.write("a.htm", page);
  fixtures::ProgramResult result = tarvo.run({"-np", "-b", "2000", "a.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  ASSERT_NE(result.out.find("Split into 2 parts."), std::string::npos) << result.out;
  std::string last = resource(tarvo, 15002);
  EXPECT_NE(last.find("fill the page.\n\nI. x\nII. y\n\na. z\n"), std::string::npos) << last;
}
