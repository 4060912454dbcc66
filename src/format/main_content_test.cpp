/*
 * Runs small HTML pages through the tokenizer and MainContent and compares the text kept with the
 * text expected. A page is read twice: the survey goes through it first, then the tokenizer is
 * opened again and its tokens are put to the surveyed object one by one. The cases share one
 * table, in which sideBar and kText supply link text and other text to be weighed against each
 * other.
 */
#include "format/main_content.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The words of the page's text tokens that the reader view keeps, each followed by a space.
std::string keptWords(const std::string& html) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes(html);
  tokenizer.setReading(Reading::modern, SourceEncoding::utf8);
  MainContent content;
  // The survey draws its tokens from this tokenizer, so the page has to be opened again below
  // before its text can be read from the first byte.
  content.survey(tokenizer);
  tokenizer.openHtmlBytes(html);
  // The same reading and encoding as for the survey, so that both passes meet the same tokens.
  tokenizer.setReading(Reading::modern, SourceEncoding::utf8);
  std::string kept;
  for (TokenKind kind = tokenizer.nextToken(); kind != TokenEnd; kind = tokenizer.nextToken()) {
    // Asked before the kind is tested, so that tags reach it too, in page order; placed behind the
    // text test in the condition below, the call would be skipped for them.
    bool keeps = content.keeps(tokenizer);
    if (kind == TokenText && keeps) kept += std::string(tokenizer.tokenView()) + " ";
  }
  return kept;
}

// Eight links to other files: a side bar when a page has no main element.
std::string sideBar(const std::string& tag = "div") {
  std::string bar = "<" + tag + ">";
  // Eight links of five characters each give 40 characters of link text: fewer than the 69 of
  // kText, but more than the 5 of a paragraph that reads "Index".
  for (int i = 1; i <= 8; ++i) {
    bar += "<a href=\"page" + std::to_string(i) + ".html\">Page" + std::to_string(i) + "</a>";
  }
  return bar + "</" + tag + ">";
}

// Text enough to outweigh a side bar's.
const std::string kText = "A page's own text, long enough to outweigh the links of its side bar.";

// One page and the exact result of keptWords for it; a result that is not empty ends with a space,
// and an empty one means that no text is kept.
struct Case {
  const char* what;
  std::string html;
  std::string kept;
};

TEST(MainContent, KeepsWhatAReaderWants) {
  // The seven-link row has 7 letters of link text beside the 9 characters of its paragraph, so
  // that page is not mostly links and the row tests the count.
  const Case cases[] = {
      {"only the main element of a page that has one",
       "<body>Before <main>Inside <p>more</p></main> after</body>", "Inside more "},
      {"the element whose role is main, however deep",
       "<div>Menu <div class=\"body\" role=\"main\">Text <div>deeper</div> still</div> out</div>",
       "Text deeper still "},
      {"a role's first word, in any letter case",
       "<div role=\" MAIN other\">Text</div><p>out</p>", "Text "},
      {"every main element of the page",
       "<main>One</main><p>between</p><main>Two</main>", "One Two "},
      {"navigation inside the main element is lost, its aside and header are not",
       "<main><nav>Menu</nav><header>Title</header><aside>Note</aside>Text"
       "<div role=\"search\">Find</div><footer>End</footer></main>",
       "Title Note Text End "},
      {"without a main element: page header and footer, aside, nav and roles",
       "<header>Site</header><nav>Menu</nav><aside>Side</aside>"
       "<div role=\"banner\">Banner</div><p>Text</p><ul role=\"navigation\"><li>Go</ul>"
       "<footer>Copyright</footer><input role=\"search\">Last",
       "Text Last "},
      {"a header or footer of an article or section stays",
       "<article><header>Head</header>Body<footer>Foot</footer></article>"
       "<section><header>Sub</header></section>",
       "Head Body Foot Sub "},
      {"a side bar of links to other files", sideBar() + "<p>" + kText + "</p>", kText + " "},
      {"a side bar in a table cell ends where the next cell begins",
       "<table><tr><td>" + sideBar("ul") + "<td>" + kText + "</table>", kText + " "},
      {"seven links are no side bar",
       "<div><a href=a.html>A</a><a href=b.html>B</a><a href=c.html>C</a><a href=d.html>D</a>"
       "<a href=e.html>E</a><a href=f.html>F</a><a href=g.html>G</a></div><p>Text here</p>",
       "A B C D E F G Text here "},
      {"the page's own contents (links to its anchors) stay",
       "<div><a href=#a>A</a><a href=#b>B</a><a href=#c>C</a><a href=#d>D</a><a href=#e>E</a>"
       "<a href=#f>F</a><a href=#g>G</a><a href=#h>H</a></div><p>Text</p>",
       "A B C D E F G H Text "},
      {"links with much text besides are content",
       "<div><p>" + kText + "</p><a href=\"a.html\">A</a><a href=\"b.html\">B</a>"
       "<a href=\"c.html\">C</a><a href=\"d.html\">D</a><a href=\"e.html\">E</a>"
       "<a href=\"f.html\">F</a><a href=\"g.html\">G</a><a href=\"h.html\">H</a></div>",
       kText + " A B C D E F G H "},
      {"a list of links is a block of links wherever it stands",
       "<div><p>" + kText + "</p>" + sideBar("ul") + "</div>", kText + " "},
      {"a block of links with a heading is content",
       "<div><h2>Pages</h2>" + sideBar("ul") + "</div><p>Text</p>",
       "Pages Page1 Page2 Page3 Page4 Page5 Page6 Page7 Page8 Text "},
      {"a page that is mostly links is an index and keeps them",
       sideBar() + "<p>Index</p>", "Page1 Page2 Page3 Page4 Page5 Page6 Page7 Page8 Index "},
      {"a page with a main element ignores blocks of links",
       "<main>" + sideBar() + "</main>", "Page1 Page2 Page3 Page4 Page5 Page6 Page7 Page8 "},
      {"unclosed elements end with the page", "<nav>Menu <main>Lost", ""},
  };
  for (const Case& test : cases) {
    // A failing row does not end the loop. Each call makes its own tokenizer and MainContent, so
    // no row depends on the ones before it.
    EXPECT_EQ(keptWords(test.html), test.kept) << test.what;
  }
}

}  // namespace
