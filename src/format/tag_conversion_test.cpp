#include "format/tag_conversion.h"

#include <gtest/gtest.h>

#include "fixtures/memory_stream.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "format/page_text.h"
#include "pages/anchors.h"

namespace {

using namespace std::string_literals;

// Converts page bodies of page.htm (Id 15000) in a set with b.htm (15001) and c.htm (15002).
class TagConversionTest : public ::testing::Test {
 protected:
  TagConversionTest() : formatter(widths, &output) {
    const char* names[] = {"page.htm", "b.htm", "c.htm"};
    PageId id = 15000;
    for (const char* name : names) {
      pages.addPage(name);
      pages.findPage(name)->id = id++;
    }
  }

  PageEntry& page(const char* name) { return *pages.findPage(name); }

  // Hands every token of the body to the conversion, as the run does.
  // With flowing, the flowing text after each token is taken straight from the read buffer.
  void feed(std::string_view body, bool namedAnchors = true, bool modern = false,
            bool flowing = false, SourceEncoding encoding = SourceEncoding::utf8) {
    HtmlTokenizer tokenizer;
    tokenizer.openHtmlBytes(body);
    if (modern) tokenizer.setReading(Reading::modern, encoding);
    formatter.rules = readingRules(modern ? Reading::modern : Reading::classic);
    formatter.sourceEncoding = tokenizer.encoding();
    PageConversion conversion{page("page.htm"), formatter, pages, namedAnchors};
    while (tokenizer.nextToken() != TokenEnd) {
      convertToken(tokenizer, conversion);
      if (flowing) convertFlowingText(tokenizer, conversion);
    }
    tokenizer.closeHtml();
  }

  // The page text of a whole body, its flowing text taken from the buffer (classic unless an
  // encoding of a modern page is given), or token by token.
  std::string convertFlowing(std::string_view body, bool flowing = true,
                             std::optional<SourceEncoding> modern = std::nullopt) {
    output.bytes.clear();
    formatter.resetFormatter();
    feed(body, true, modern.has_value(), flowing, modern.value_or(SourceEncoding::utf8));
    formatter.finishPage();
    return output.bytes;
  }

  // The page text of a whole body.
  std::string convert(std::string_view body, bool namedAnchors = true) {
    output.bytes.clear();
    formatter.resetFormatter();
    feed(body, namedAnchors);
    formatter.finishPage();
    return output.bytes;
  }

  // The same read as a modern page in UTF-8.
  std::string convertModern(std::string_view body, bool namedAnchors = true) {
    output.bytes.clear();
    formatter.resetFormatter();
    feed(body, namedAnchors, true);
    formatter.finishPage();
    return output.bytes;
  }

  FontWidths widths;
  fixtures::MemoryStream output;
  Formatter formatter;
  PageList pages;
};

TEST_F(TagConversionTest, PageWithHeadingLinkAndBrackets) {
  anchorNumber(page("b.htm"), "x", AnchorMark::Defined);
  std::string text = convert("<H1>Welcome</H1><BR><P>See <A HREF=b.htm#x>the list</A> [1].");
  EXPECT_EQ(text,
            "\x02Welcome\n"
            "\n"
            "See \x11" "01:15001the list\x10 \x0b[1].\n"s);
  EXPECT_EQ(text.size(), 39u);
}

TEST_F(TagConversionTest, NestedListsWithHeading) {
  EXPECT_EQ(convert("<h2>Options</h2><ul><li>First item<li>Second<ol><li>Sub one<li>Sub two"
                    "</ol></ul><p>End."),
            "\x03<<< Options >>>\n"
            "\n"
            "\xFE First item\n"
            "\n"
            "\xFE Second\n"
            "\n"
            "  1. Sub one\n"
            "\n"
            "  2. Sub two\n"
            "\n"
            "  \n"
            "\n"
            "End.\n");
}

TEST_F(TagConversionTest, Bodies) {
  struct Case {
    const char* body;
    std::string text;
  };
  const Case cases[] = {
      // White space and glue.
      {"  one \r\n two   three ", "one two three\n"},
      // The end tag places the word; what follows it is a word of its own.
      {"word<a href=b.htm>link</a>more", "word\x11" "15001link\x10 more\n"},
      {"<table><tr><td>a</td><td>b</td></tr></table>next", "ab\nnext\n"},
      {"AT&amp;T &lt;b&gt; [x]", "AT&T <b> \x0b[x]\n"},
      // Headings.
      {"<h1>One<br>Two<dd>Three</h1>", "\x02One - Two - Three\n\n"},
      {"<h2>One<tr>Two</h2>", "\x03<<< One - Two >>>\n\n"},
      {"<h3>One<option>Two</h3>", "One\nTwo\n\n"},
      {"<h4>Four</h4><h5>Five</h5><h6>Six</h6>", "Four\n\nFive\n\nSix\n\n"},
      {"<h1>First<h2>Second", "\x02" "First\n\n\x03<<< Second\n"},
      {"<h2>Open", "\x03<<< Open\n"},  // no closing text at the end of the page
      {"<h1>T</h1 >x", "\x02Tx\n"},    // an end tag with a space matches nothing
      // Links.
      {"<a href=b.htm>one <a href=c.htm>two</a>", "\x11" "15001one \x10 \x11" "15002two\x10\n"},
      {"<a href=b.htm>one<p>two</a>", "\x11" "15001one\x10\n\ntwo\x10\n"},
      {"<a href=b.htm>one<br>two</a>", "\x11" "15001one\x10\ntwo\x10\n"},
      {"<a href=nowhere.htm>text</a> more", "text more\n"},
      {"<a href=QX-12.htm>help</a>", "\x11" "00012help\x10\n"},
      {"<a>plain</a>", "plain\n"},
      // Stray end tags close every context.
      {"<h2>Head</ul>more", "\x03<<< Head >>>\n\n\x03more\n"},
      {"<ul><li>item</table>after", "\xFE item\n\nafter\n"},
      {"<h1>Head</pre>more", "\x02Head\n\n\x02more\n"},
      {"<h3>Head</h2>more", "Head\n\nmore\n"},
      // Centred blocks.
      {"<h1>T<center>x</center>y", "\x02T\n\n\x03x\n\ny\n"},
      {"<table><center>x</center>y</table>", "xy\n"},
      // Lists.
      {"a <li>b", "a b\n"},
      {"<ul><li>a<ul><li>b<li>c</ul></ul>", "\xFE a\n  - b\n  - c\n\n  \n\n"},
      {"<ul><ul><ul><li>c<ul><li>d</ul></ul></ul></ul>",
       "    + c\n      o d\n\n      \n\n    \n\n  \n\n"},
      {"<ol><li>a<li>b</ol><ol><li>c</ol>", "1. a\n\n2. b\n\n1. c\n\n"},
      {"<ul><li>a<li></ul>", "\xFE a\n\n\xFE \n\n"},
      {"<dl><dt>Term<dd>Definition text</dl>", "Term\n  Definition text\n\n"},
      {"<ol><li>one two three four five six seven eight nine ten eleven twelve thirteen",
       "1. one two three four five six seven eight nine ten eleven twelve\n  thirteen\n"},
      // BIG.
      {"word <big>x</big> y", "word x\n\ny\n"},
      {"<big>Title</big>text", "Title\n\ntext\n"},
      {"<h3><big>T</big></h3>", "\x03<<< T >>>\n\n"},
      {"<h3><big><big>T</big></big></h3>", "\x02T\n\n"},
      {"<h1><big>T</big></h1>", "\x02T\n\n"},
      {"<ul><li><big>T</big>", "T\n\n"},
      // Preformatted text.
      {"<pre>a  b\r\n  c</pre>d", "a  b\n  c\nd\n"},
      {"x<pre>\n\n  y\n</pre>", "x\n  y\n"},
      // Frames.
      {"<frame src=b.htm name=\"Main frame\"><frame src=c.htm><frame src=nowhere.htm>",
       "- \x11" "15001Frame Main frame\x10\n\n- \x11" "15002Frame\x10\n"},
      // Links do not nest: an open link ends where another begins on its line.
      {"<frame src=b.htm name=Main><a href=c.htm>Click</a> on",
       "- \x11" "15001Frame Main\x10\x11" "15002Click\x10 on\n"},
      {"<frame src=b.htm><a href=c.htm>", "- \x11" "15001Frame\x10\n"},
      {"<a href=c.htm><frame src=b.htm>", "- \x11" "15002\x10\x11" "15001Frame\x10\n"},
      // Control bytes never come from the document.
      {"a\x11" "15001b\x02" "c\x01" "01d\x03\x0b\x10" "e", "a15001bc01de\n"},
      {"<frame src=b.htm name=\"x\x11" "y\x10\">", "- \x11" "15001Frame xy\x10\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.body), c.text) << c.body;
}

// A tag acts only when its whole name is one of the table's, whatever bytes it holds.
TEST_F(TagConversionTest, TagNamesMatchWhole) {
  const std::string cases[] = {
      // A byte 0 right after '<' begins the name: this one is byte 0 and 'A'.
      "<\0A href=b.htm>x"s, "<AA href=b.htm>x</AA>", "<CENTERED>x", "<HREFERENCE>x",
      // Names beside the table's are no tag of it either.
      "<H7>x</H7>", "<Q>x</Q>", "<ULL>x</PREP>", "<TABL>x</TABLEX>", "<OPTIONS>x",
  };
  for (const std::string& body : cases) {
    EXPECT_EQ(convert(body), "x\n") << testing::PrintToString(body);
  }
  EXPECT_EQ(convert("<center>x</center>"), "\x03x\n\n"s);
  EXPECT_EQ(convert("<Option>x"), "x\n");
}

TEST_F(TagConversionTest, LongBlockNamesMatchWhole) {
  // A block element's name longer than 7 bytes is known by all of its bytes: names that share
  // its first 7 bytes, with its length or another, are no block.
  for (const char* tag : {"FIGCAPTIOM", "FIGCAPTIONS", "FIELDSEX", "BLOCKQUOTF", "SECTIONS"}) {
    std::string body = "a<"s + tag + ">b</" + tag + ">c";
    EXPECT_EQ(convertModern(body), "abc\n") << tag;
  }
  for (const char* tag : {"figcaption", "FIELDSET", "section"}) {
    std::string body = "a<"s + tag + ">b</" + tag + ">c";
    EXPECT_EQ(convertModern(body), "a\nb\nc\n") << tag;
  }
  // A classic name of 255 bytes or more that begins with seven bytes 0xFF has the key of an
  // empty slot of the table: it is no tag.
  const std::string name(300, '\xFF');
  EXPECT_EQ(convert("a<" + name + ">b</" + name + ">c"), convert("abc"));
}

TEST_F(TagConversionTest, ALinkEndsAfterAWordThatFillsThePendingWord) {
  // The link code and the text fill the 255 bytes of the pending word; the link still ends
  // with its word, and the text after it is no part of the link.
  EXPECT_EQ(convert("<a href=b.htm>" + std::string(300, 'l') + "</a> after"),
            "\x11" "15001" + std::string(69, 'l') + "\x10\nafter\n");
}

TEST_F(TagConversionTest, NamedAnchors) {
  EXPECT_EQ(convert("<a name=top></a>Text <a name=t2>more"), "\x01" "01Text \x01" "02more\n"s);
  EXPECT_EQ(convert("<h1><a name=n>T</a></h1>"), "\x02\x01" "03T\n\n"s);
  // A link to a name of the page itself before its definition uses the same number.
  EXPECT_EQ(convert("<a href=#later>go</a> <a name=later>here"),
            "\x11" "04:15000go\x10 \x01" "04here\n"s);
  EXPECT_TRUE(page("page.htm").anchors.newest().defined);
  EXPECT_TRUE(page("page.htm").anchors.newest().used);
  // Without anchors: names write nothing and links to them lead to the page or nowhere.
  EXPECT_EQ(convert("<a name=off>x <a href=#off>y</a> <a href=b.htm#z>z</a>", false),
            "x y \x11" "15001z\x10\n");
  EXPECT_EQ(page("b.htm").anchorCount, 0);
}

TEST_F(TagConversionTest, AnchorBeforeAPreformattedBlockIsKept) {
  // The LF that opens the block ends a line holding only the mark; the mark is not lost.
  EXPECT_EQ(convert("<a name=example></a><pre>\ncode</pre>"), "\x01" "01code\n"s);
}

TEST_F(TagConversionTest, NameBeyondTheLastAnchorNumberWritesNoMark) {
  for (int i = 1; i <= kMaxAnchorsPerPage; ++i) {
    anchorNumber(page("page.htm"), "n" + std::to_string(i), AnchorMark::Defined);
  }
  EXPECT_EQ(convert("<a name=n5624>a</a> <a name=extra>b</a>"), "\x01zza b\n"s);
  EXPECT_EQ(convert("<a href=#extra>c</a>"), "\x11" "15000c\x10\n"s);
}

TEST_F(TagConversionTest, ListsDeeperThanTenAreBulleted) {
  std::string body;
  for (int depth = 1; depth <= 11; ++depth) body += "<ol>";
  body += "<li>deep";
  EXPECT_EQ(convert(body), std::string(20, ' ') + "o deep\n");
  EXPECT_EQ(formatter.listDepth, 11);
  EXPECT_EQ(formatter.listCounters[9], 0);
}

TEST_F(TagConversionTest, ListDepthThatWrapsHasNoCounter) {
  formatter.resetFormatter();
  output.bytes.clear();
  formatter.listCounters.fill(7);
  formatter.listDepth = 32767;
  feed("<ol><li>item");  // the depth wraps to -32768: no counter, and LI outside any list
  formatter.finishPage();
  EXPECT_EQ(formatter.listDepth, -32768);
  for (std::int16_t counter : formatter.listCounters) EXPECT_EQ(counter, 7);
  EXPECT_EQ(output.bytes, "item\n");
}

TEST_F(TagConversionTest, ContextStack) {
  formatter.resetFormatter();
  pushContext(formatter, 'T');
  pushContext(formatter, 'U');
  pushContext(formatter, 'P');
  EXPECT_EQ(formatter.contextStack.str(), "PUT");
  closeUntil(formatter, 'U');  // closes P and U, keeps T
  EXPECT_EQ(formatter.contextStack.str(), "T");
  closeContext(formatter);
  closeContext(formatter);  // nothing left: nothing happens
  EXPECT_TRUE(formatter.contextStack.empty());
  for (int i = 0; i < 300; ++i) pushContext(formatter, 'T');
  EXPECT_EQ(formatter.contextStack.size(), 255u);
  closeUntil(formatter, 'A');  // not on the stack: everything closes
  EXPECT_TRUE(formatter.contextStack.empty());
}

}  // namespace

namespace {

struct ModernCase {
  const char* what;
  std::string body;
  std::string text;
};

TEST_F(TagConversionTest, ModernPagesReadTheirElementsAsABrowserDoes) {
  const ModernCase cases[] = {
      {"UTF-8 text and references", "Caf\xC3\xA9 &ndash; it&rsquo;s &#x2014; &#233;t\xC3\xA9",
       "Caf\x82 - it's -- \x82t\x82\n"},
      {"text glued to a link's end stays glued",
       "<a href=\"b.htm\">find</a>. <a href=b.htm>x</a> .",
       "\x11" "15001find\x10. \x11" "15001x\x10 .\n"},
      {"a link's end glued to a word that does not fit goes with it to the next line",
       std::string(64, 'w') + " <a href=b.htm>find</a>.",
       std::string(64, 'w') + "\n\x11" "15001find\x10.\n"},
      {"table cells in aligned columns, rows on lines of their own, the header row apart",
       "<table><tr><th>Name</th><th>Value</th></tr><tr><td>a</td><td>1</td></tr></table>",
       "Name   Value\n" + std::string(12, '\xC4') + "\na      1\n"},
      {"a paragraph or PRE block at the start of a list item keeps its marker",
       "<ul><li><p>One</p></li><li><pre>Two</pre></li></ul><ol><li><p>Three<p>Four</ol>",
       "\xFE One\n\n\xFE     Two\n\n1. Three\n\n  Four\n"},
      {"buttons stay apart from each other and from the text after them",
       "<button>Bash</button><button>Zsh</button>Fish x<BUTTON>y</BUTTON>.",
       "Bash Zsh Fish x y .\n"},
      {"an image gives its alternative text, an image link has a text",
       "<a href=b.htm><img src=x.png alt=\"Logo [1]\"></a>, <img alt=\"\">z<IMG SRC=y.png>",
       "\x11" "15001Logo \x0b[1]\x10, z\n"},
      {"BR and HR with a slash; HR ends the block", "a<br/>b<hr>c<hr/>d",
       "a\nb\n\nc\n\nd\n"},
      {"script, style and template show nothing",
       "a<script>document.write('<p>x</p>')</script> b<style>p{}</style><template>t</template>",
       "a b\n"},
      {"attribute values in every quoting", "<a href = 'b.htm'>one</a> <a href=c.htm>two</a>",
       "\x11" "15001one\x10 \x11" "15002two\x10\n"},
      {"a decoded href reaches its page", "<a href=\"%62.htm?q=1&amp;r=2\">x</a>",
       "\x11" "15001x\x10\n"},
  };
  for (const ModernCase& c : cases) EXPECT_EQ(convertModern(c.body), c.text) << c.what;
}

TEST_F(TagConversionTest, ModernBlockElementsEndTheLine) {
  const ModernCase cases[] = {
      {"DIVs one after the other are lines of their own, without empty lines between",
       "<div>one</div><div>two</div><section><nav>three</nav>four</section>five",
       "one\ntwo\nthree\nfour\nfive\n"},
      {"a DIV at the start of a list item keeps its marker, one inside it breaks",
       "<ul><li><div>a</div><div>b</div></li></ul>", "\xFE a\n  b\n"},
      {"a paragraph, a heading or a list after a DIV has its empty line as ever",
       "<div>a</div><p>b</p><div>c</div>\n<h1>d</h1><div>e</div>\n<ul><li>f</ul>",
       "a\n\nb\n\nc\n\n\x02" "d\n\ne\n\n\xFE f\n"},
      {"a link, an image or an anchor after a DIV begins the next line",
       "a</div><a href=b.htm>x</a><div><img alt=y></div><span id=z>z</span>",
       "a\n\x11" "15001x\x10\ny\n\x01" "01z\n"},
      {"in a heading a DIV only separates words; in a table's cell it begins a line of the cell",
       "<h1>Top<div>x</div></h1><table><tr><td><div>a</div><div>b</div></td></tr></table>",
       "\x02Top x\n\na\nb\n"},
  };
  for (const ModernCase& c : cases) EXPECT_EQ(convertModern(c.body), c.text) << c.what;
  // An empty line parts a table from what follows it, as it does a PRE block; a nested
  // table's rows are lines of its cell.
  EXPECT_EQ(convertModern("<table><tr><td>a<table><tr><td>b</table><td>c</table>d"
                          "<table><tr><td>e</table><p>f"),
            "a   c\nb\n\nd\ne\n\nf\n");
  // A classic page's DIV has no effect.
  EXPECT_EQ(convert("<div>one</div><div>two</div>"), "onetwo\n");
}

TEST_F(TagConversionTest, ModernTablesAreWrittenWhenTheyEnd) {
  const ModernCase cases[] = {
      {"a table left open at the end of the page is written as it stands",
       "<p>x</p><table><tr><td>a<td>b<tr><td>cc", "x\n\na   b\ncc\n"},
      {"a heading inside a cell ends the table before it",
       "<table><tr><td>a</td><td>b<h1>Top</h1>c</td></tr></table>", "a   b\n\n\x02Top\n\nc\n"},
      {"an anchor before a table marks its first line; a link open at a cell's end ends there",
       "<span id=t></span><table><tr><td><a href=b.htm>x</td><td>y</td></tr></table>",
       "\x01" "01\x11" "15001x\x10   y\n"},
      {"a table inside a list item keeps the item's marker and indent",
       "<ul><li><table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
       "</li></ul>",
       "\xFE a   b\n  c   d\n"},
      {"an empty table writes nothing", "a<table><tr><td></td></tr></table>b", "a\n\nb\n"},
      {"a frame's entry is a line of its cell; its link, which nothing ends, ends with it",
       "<table><tr><td><frame src=b.htm name=x><frame src=c.htm></td><td>y</td></tr></table>",
       "\x11" "15001Frame x\x10   y\n\x11" "15002Frame\x10\n"},
      {"preformatted text that goes on into the next cell keeps its lines there",
       "<table><tr><td><pre>x</td><td> \n\ty</pre>z</td></tr></table>",
       "x\n            y\n    z\n"},
  };
  for (const ModernCase& c : cases) EXPECT_EQ(convertModern(c.body), c.text) << c.what;
}

TEST_F(TagConversionTest, ModernNumberedListsCountAsTheirTypeAndStartSay) {
  const ModernCase cases[] = {
      {"letters", "<ol type=a><li>x<li>y</ol>", "a. x\nb. y\n"},
      {"capital letters after z, from a start", "<ol type=\"A\" start=26><li>x<li>y</ol>",
       "Z. x\nAA. y\n"},
      {"roman numerals, nested in a list of digits",
       "<ol><li>x<ol type=i start=3><li>y<li>z</ol><li>w</ol>",
       "1. x\n  iii. y\n  iv. z\n2. w\n"},
      {"capital roman numerals", "<ol type=I start=1999><li>x</ol>", "MCMXCIX. x\n"},
      {"roman numerals end at 3999: digits go on", "<ol type=i start=3999><li>x<li>y</ol>",
       "mmmcmxcix. x\n4000. y\n"},
      {"a type or start that is none stays digits from 1",
       "<ol type=disc start=-3><li>x</ol><ol start=0><li>y</ol>", "1. x\n\n1. y\n"},
  };
  for (const ModernCase& c : cases) EXPECT_EQ(convertModern(c.body), c.text) << c.what;
  // A classic page counts in digits from 1.
  EXPECT_EQ(convert("<ol type=a start=3><li>x</ol>"), "1. x\n\n");
}

TEST_F(TagConversionTest, ModernPreformattedTextKeepsItsLines) {
  // The LF after <pre> is dropped; an empty line stays; TABs go to the next multiple of 8.
  // The block is indented by four spaces, and an empty line parts it from the text around it.
  EXPECT_EQ(convertModern("<pre>\nx\n\n\ty\nab\tc\td\n</pre>after"),
            "    x\n\n            y\n    ab      c       d\n\nafter\n");
  EXPECT_EQ(convertModern("<pre>a</pre></div>\n<p>b</p><pre>c</pre><h2>d</h2>"
                          "<ul><li><pre>e</pre></li></ul>f"),
            "    a\n\nb\n\n    c\n\n\x03<<< d >>>\n\n\xFE     e\n\nf\n");
  // A line wider than the page (69 characters of 8 pixels, the indent's four included) goes
  // on on the next line after the mark: a word that fits on a line of its own begins it, a
  // longer one is split there, a link goes on.
  EXPECT_EQ(convertModern("<pre>" + std::string(65, 'a') + " <a href=b.htm>bbbbbbbb</a> c</pre>"),
            "    " + std::string(65, 'a') + "\n  \xAF \x11" "15001bbbbbbbb\x10 c\n");
  EXPECT_EQ(convertModern("<pre>x <a href=b.htm>" + std::string(75, 'b') + "</a></pre>"),
            "    x \x11" "15001" + std::string(63, 'b') + "\x10\n  \xAF \x11" "15001" +
                std::string(12, 'b') + "\x10\n");
  // The same as a classic page: empty lines and TABs pass as they are, the long line is cut.
  EXPECT_EQ(convert("<pre>\nx\n\n\ty\n" + std::string(80, 'a') + "</pre>"),
            "x\n\ty\n" + std::string(69, 'a') + "\n");
}

TEST_F(TagConversionTest, ModernIdsAreNamedAnchorsCountedWhole) {
  const std::string shared(31, 's');
  std::string text =
      convertModern("<h2 id=\"top\">Title</h2><p id=" + shared + "1>One <span id=" + shared +
                    "2>two</span> <a id=x name=x>x</a><a id=y name=z>y</a>");
  EXPECT_EQ(text, "\x03<<< \x01" "01Title >>>\n\n\x01" "02One \x01" "03two \x01" "04x\x01" "05\x01"
                  "06y\n");
  std::string order;
  for (const AnchorEntry& a : page("page.htm").anchors) order += a.name + (a.defined ? " " : "? ");
  EXPECT_EQ(order, "top " + shared + "1 " + shared + "2 x y z ");
  // Links to ids count whole too, and a link's anchor part is decoded.
  EXPECT_EQ(convertModern("<a href=\"#" + shared + "2\">a</a> <a href='#%74op'>b</a>"),
            "\x11" "03:15000a\x10 \x11" "01:15000b\x10\n");
  // Without named anchors an id marks nothing.
  EXPECT_EQ(convertModern("<p id=q>text", false), "text\n");
}

TEST_F(TagConversionTest, ModernAnchorNamesAreDecoded) {
  // An id and a name that read the same are one anchor, and a link reaches it by its bytes;
  // a name that stands for itself is taken as written.
  EXPECT_EQ(convertModern("<a id='caf&eacute;' name='caf&#xE9;'>c</a> <a href='#caf%C3%A9'>d</a>"
                          " <a id=x&amp>x</a><a href='#x&amp;amp'>y</a><a id='x&amp;amp'>z</a>"),
            "\x01" "01c \x11" "01:15000d\x10 \x01" "02x\x11" "03:15000y\x10\x01" "03z\n");
}

TEST_F(TagConversionTest, ClassicAnchorNamesStillShareTheirFirst31Bytes) {
  const std::string shared(31, 's');
  EXPECT_EQ(convert("<a name=" + shared + "1>a</a> <a name=" + shared + "2>b</a> <p id=q>c"),
            "\x01" "01a \x01" "01b\n\nc\n");
}

// Text taken straight from the read buffer gives the page text its tokens give one by one:
// words that wrap, references and Latin-1 letters, page codes and '[' inside words, runs
// longer than a token holds, words that fill the pending word, Ctrl-Z and byte 0 as the end,
// preformatted blocks and links between, and runs that cross the buffer's end.
TEST_F(TagConversionTest, FlowingTextGivesWhatItsTokensGive) {
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(1 + c % 13);
  const std::string longRun(300, 'q');
  const std::string longReferences = [] {
    std::string run;
    for (int i = 0; i < 80; ++i) run += "&#65;";  // a narrow letter: the cut shows
    return run;
  }();
  const std::vector<std::string> bodies = {
      "Plain words that wrap: " + std::string(40, ' ') + "one two three four five six seven "
          "eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen",
      "Caf\xE9 &lt;tag&gt; &copy; 1999 &#65;&#x42; caf&eacute;s \x80\x9F\xFF end",
      "codes\x01here \x02and\x03 \x10there\x11 \x0B[x] [y] [[z]]",
      "a " + longRun + " b " + longRun + "c <b>" + longRun + "</b> d",
      "x " + longReferences + " and <i>x</i>" + longReferences + " y",
      "<a href=b.htm>linked words here</a> after <a href=c.htm>x</a>y <pre>  pre  text\n"
          "  more   spaces\r\n</pre> back to   flowing\ttext\r\n and on",
      "<ul><li>item one words<li>item two</ul><h2>Head  words</h2> text",
      "before\x1A" "after the end",
      std::string("before ") + '\0' + " after",
      "glued<b>to</b>gether  and\n\n\nspaced",
      // The space before a word counts: without it the word would fit (widths 7 and 10).
      "a qqqqq " + std::string(49, 'q') + " b",
      // Words in front of a tag stay pending, the longest ones too.
      "w " + std::string(254, 'w') + "<b>x</b> " + std::string(255, 'v') + "<i>y</i>z",
  };
  for (const std::string& body : bodies) {
    EXPECT_EQ(convertFlowing(body), convert(body)) << body;
  }
  // A long page: runs of every kind fall on the read buffer's end again and again.
  std::mt19937 random(4711);
  const std::vector<std::string> pieces = {"word", "x", " ", "  ", "\n", "&amp;", "\xE9",
                                           "[", "<b>", "</b>", "<p>", "<a href=b.htm>", "</a>",
                                           "<pre>", "</pre>", "<br>", longRun, "\x10", "\r\n"};
  std::string page;
  while (page.size() < 5 * HtmlTokenizer::bufferSize) page += pieces[random() % pieces.size()];
  EXPECT_EQ(convertFlowing(page), convert(page));
}

// The same for modern pages, in UTF-8 and windows-1252: UTF-8 letters and broken sequences
// (also where a run is cut to the 255 bytes of a token), every kind of reference, the no-break
// space, control characters, text after block edges, SCRIPT and STYLE content, a '<' that is
// text, links with text glued to them, and runs that cross the buffer's end.
TEST_F(TagConversionTest, ModernFlowingTextGivesWhatItsTokensGive) {
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(1 + c % 13);
  const std::string longRun(300, 'q');
  const std::string cutSequence = std::string(254, 'r') + "\xC3\xA9 " + std::string(253, 's') +
                                  "&eacute;t " + std::string(250, 't') + "&#8212;x";
  const std::string longLetters = [] {
    std::string run;
    for (int i = 0; i < 90; ++i) run += "\xC3\xA9";  // 180 bytes, 90 letters
    return run + run;
  }();
  const std::vector<std::string> bodies = {
      "Plain words that wrap: " + std::string(40, ' ') + "one two three four five six seven "
          "eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen",
      "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 \xE2\x82\xAC" "5 \xF0\x9F\x98\x80 \xE4\xB8\xAD" " end",
      "broken \xC3 x\xE2\x80 \xFF\xFE y\xC3\xA9\xC3 \xED\xA0\x80 z",
      "&amp;&lt;&gt;&quot; &eacute;t&eacute; &rsquo;&mdash;&hellip; &amp &copy2024 &notit; "
          "&#233;&#x2019;&#X41; &#; &#x; &#0; &#1114112; &#150; &unknown; & alone &",
      "a&nbsp;b&#160;c d\xC2\xA0" "e co&shy;op \xE2\x80\x8B",
      "codes\x01here \x02" "and\x03 \x10there\x11 \x0B[x] [y] \x0C" "form\x0C" "feed \x7F\xC2\x85",
      "a " + longRun + " b " + longRun + "c <b>" + longRun + "</b> d",
      cutSequence,
      "x " + longLetters + " y <i>" + longLetters + "</i>z",
      "<div>one</div>two<section><p>three</p></section> <nav>four</nav>  five",
      "<pre>  pre  text\n  more\tspaces\r\n</pre> after <table><tr><td>a<td>b</table> c",
      "before <script>if (a < b && c > d) { x = \"<p>not text</p>\"; }</script> after "
          "<style>p > a { content: \"&amp;\"; }</style> more",
      "a < b and c <= d, 1 <2 and <3>",
      "<a href=b.htm>linked words here</a>, after <a href=c.htm>x</a>y and <a id=z>z</a>!",
      "before\x1A" "after the end",
      std::string("before ") + '\0' + " after",
      "a qqqqq " + std::string(49, 'q') + " b",
      "w " + std::string(254, 'w') + "<b>x</b> " + std::string(255, 'v') + "<i>y</i>z",
      // A block's edge inside PRE, then a heading: the heading's text ends the line end that
      // was due, so the PRE inside it begins no empty line (found by the fuzzer).
      "<pre>x<div><h1>h<pre>a",
  };
  for (SourceEncoding encoding : {SourceEncoding::utf8, SourceEncoding::windows1252}) {
    for (const std::string& body : bodies) {
      EXPECT_EQ(convertFlowing(body, true, encoding), convertFlowing(body, false, encoding))
          << body;
    }
  }
  // A long page: runs of every kind fall on the read buffer's end again and again.
  std::mt19937 random(4711);
  const std::vector<std::string> pieces = {
      "word", "x", " ", "  ", "\n", "&amp;", "&eacute", "&#x2014;", "\xC3\xA9", "\xE2\x80\x94",
      "\xC3", "[", "<b>", "</b>", "<p>", "<div>", "</div>", "<a href=b.htm>", "</a>", "<pre>",
      "</pre>", "<br>", "<script>x<y</script>", "a < b", longRun, "\x10", "\r\n", "&nbsp;"};
  std::string page;
  while (page.size() < 5 * HtmlTokenizer::bufferSize) page += pieces[random() % pieces.size()];
  EXPECT_EQ(convertFlowing(page, true, SourceEncoding::utf8),
            convertFlowing(page, false, SourceEncoding::utf8));
}

}  // namespace
