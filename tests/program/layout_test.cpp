// Whole runs over modern pages laid out as a browser shows them: spacing, sub-headings,
// tables and code. Each case gives the page text of the modern reading and the bytes that
// the classic reading (-c) keeps, as it always made them.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

struct LayoutCase {
  const char* what;
  std::string body;     // the page's body, after an HTML5 start
  std::string modern;   // the page text now
  std::string classic;  // the page text of the classic reading, kept
};

// The page text of a page that holds the body, read by the reading the options choose.
std::string convertedBody(const std::string& body, const std::string& option) {
  TarvoDirectory tarvo;
  tarvo.write("index.htm", "<!DOCTYPE html>\n<html><head><title>Page</title></head><body>" +
                               body + "</body></html>\n");
  std::vector<std::string> arguments = {"-n", "-p", "index.htm"};
  if (!option.empty()) arguments.insert(arguments.begin(), option);
  fixtures::ProgramResult result = tarvo.run(arguments);
  EXPECT_EQ(result.exitCode, 0) << result.out;
  return resource(tarvo, 15000);
}

void expectLayouts(const LayoutCase* begin, const LayoutCase* end) {
  for (const LayoutCase* c = begin; c != end; ++c) {
    EXPECT_EQ(convertedBody(c->body, ""), c->modern) << c->what;
    EXPECT_EQ(convertedBody(c->body, "-c"), c->classic) << c->what << " (classic)";
  }
}

TEST(Layout, EmptyLinesComeOnceBetweenBlocks) {
  const LayoutCase cases[] = {
      {"the ends of nested definition lists give one empty line, not one each",
       "<dl><dt>Parameters</dt><dd><dl><dt>x</dt><dd><p>the x</p></dd></dl></dd>"
       "<dt>Returns</dt><dd>y</dd></dl><p>After</p>",
       "Parameters\n  x\n\n    the x\n\nReturns\n  y\n\nAfter\n",
       "Parameters\n  x\n    the x\n\n    \n\nReturns\n  y\n\nAfter\n\n"},
      {"a navigation list has no empty lines between its items",
       "<p>Go</p><ul><li><a href=\"#a\">one</a></li><li><a href=\"#b\">two</a></li></ul>"
       "<p id=a>x</p><p id=b>y</p>",
       "Go\n\n\xFE \x11" "01:15000one\x10\n\xFE \x11" "02:15000two\x10\n\n\x01" "01x\n\n\x01" "02y\n",
       "Go\n\n\xFE \x11" "01:15000one\x10\n\n\xFE \x11" "02:15000two\x10\n\nx\n\ny\n\n"},
      {"items that hold paragraphs keep one empty line between them",
       "<ol><li><p>First</p></li><li><p>Second</p></li></ol>", "1. First\n\n2. Second\n",
       "  First\n\n  Second\n\n  \n\n"},
      // Before, every paragraph of such a list gave its empty line, as in the list above.
      {"a list of class simple (docutils' compact list) and the lists in it are compact",
       "<p>Fields</p><ul class=\"simple\"><li><p>a - one</p><ul><li><p>deep</p></li></ul></li>"
       "<li><p>b - two</p></li></ul><ol><li><p>After</p></li><li><p>it</p></li></ol>",
       "Fields\n\n\xFE a - one\n  - deep\n\xFE b - two\n\n1. After\n\n2. it\n",
       "Fields\n\n  a - one\n\n    deep\n\n    \n\n  b - two\n\n  \n\n  After\n\n  it\n\n  \n\n"},
      {"so is a definition list of class simple (a field list)",
       "<dl class=\"field-list simple\"><dt>Parameters</dt><dd><p>x - the x</p></dd>"
       "<dt>Returns</dt><dd><p>y</p></dd></dl><p>After</p>",
       "Parameters\n  x - the x\nReturns\n  y\n\nAfter\n",
       "Parameters\n  x - the x\n\nReturns\n  y\n\n  \n\nAfter\n\n"},
      {"two terms in a row have none between them",
       "<dl><dt>-v</dt><dt>--verbose</dt><dd>Say more.</dd></dl>", "-v\n--verbose\n  Say more.\n",
       "-v\n\n--verbose\n  Say more.\n\n"},
      {"a code block at the end of an item leaves no line of spaces",
       "<ul><li><p>Run:</p><pre>make</pre></li><li>Done</li></ul>",
       "\xFE Run:\n\n      make\n\n\xFE Done\n", "  Run:\n\n  make\n\xFE Done\n\n"},
  };
  expectLayouts(std::begin(cases), std::end(cases));
}

TEST(Layout, SubHeadingsAreUnderlined) {
  const std::string wide = std::string(60, 'w') + " " + std::string(20, 'v');
  const LayoutCase cases[] = {
      {"H3 is underlined by a double line as wide as its text, H4 to H6 by a single one",
       "<p>Intro</p><h3>Sub three</h3><p>Text</p><h4 id=x>Four <a href=\"#x\">link</a></h4>"
       "<h6>Six</h6>x",
       "Intro\n\nSub three\n" + std::string(9, '\xCD') + "\n\nText\n\n\x01" "01Four \x11"
       "01:15000link\x10\n" + std::string(9, '\xC4') + "\n\nSix\n" + std::string(3, '\xC4') +
       "\n\nx\n",
       "Intro\n\nSub three\n\nText\n\nFour \x11" "01:15000link\x10\n\nSix\n\nx\n"},
      {"a heading over two lines is underlined as wide as its wider line",
       "<h5>" + wide + "</h5>", std::string(60, 'w') + "\n" + std::string(20, 'v') + "\n" +
       std::string(60, '\xC4') + "\n",
       std::string(60, 'w') + "\n" + std::string(20, 'v') + "\n\n"},
      {"H1 and H2 keep Tarvo's styles, an empty H3 and BIG have no line under them",
       "<h1>One</h1><h2>Two</h2><h3></h3><big>Big</big>",
       "\x02One\n\n\x03<<< Two >>>\n\nBig\n",
       "\x02One\n\n\x03<<< Two >>>\n\n\nBig\n\n"},
      // Before, the heading ended the lists: "\xFE \n\nIn item\n" + the line at the left
      // edge, the paragraph and the definition after it without their indent.
      {"a sub-heading in a list item or a definition stays in it, with its indent",
       "<ul><li><h4>In item</h4><p>para</p></li></ul>"
       "<dl><dt>x</dt><dd>text<div class=note><h3>Note</h3>body</div></dd><dt>y</dt>"
       "<dd>z</dd></dl><p>After</p>",
       "\xFE In item\n  " + std::string(7, '\xC4') + "\n\n  para\n\nx\n  text\n\n  Note\n  " +
           std::string(4, '\xCD') + "\n\n  body\ny\n  z\n\nAfter\n",
       "\xFE \n\nIn item\n\npara\n\nx\n  text\n\nNote\n\nbodyy\nz\n\nAfter\n\n"},
  };
  expectLayouts(std::begin(cases), std::end(cases));
}

TEST(Layout, CodeStandsApartAndItsWideLinesGoOnAfterAMark) {
  const LayoutCase cases[] = {
      {"a code block is indented and parted from the sentences around it",
       "<p>Create a build directory:</p><div class=\"highlight\"><pre><span></span>"
       "mkdir Step1_build\n</pre></div><p>Next, run</p><pre>cmake --build .</pre>then this.",
       "Create a build directory:\n\n    mkdir Step1_build\n\nNext, run\n\n    cmake --build .\n"
       "\nthen this.\n",
       "Create a build directory:\n\nmkdir Step1_build\nNext, run\n\ncmake --build .\n"
       "then this.\n"},
      {"a line wider than the page goes on after the mark, where the classic reading cuts it",
       "<pre>" + std::string(60, 'a') + " " + std::string(20, 'b') + "\n\tc</pre>",
       "    " + std::string(60, 'a') + " \n  \xAF " + std::string(20, 'b') + "\n            c\n",
       std::string(60, 'a') + " " + std::string(8, 'b') + "\n\tc\n"},
      // Before, the indent stood alone on a line of spaces and the word went on after the mark.
      {"a word too wide for the rest of its indented line goes on after the mark from there",
       "<pre>f(\n" + std::string(10, ' ') + std::string(60, 'x') + ")</pre>",
       "    f(\n" + std::string(14, ' ') + std::string(55, 'x') + "\n  \xAF " +
           std::string(5, 'x') + ")\n",
       "f(\n" + std::string(10, ' ') + std::string(59, 'x') + "\n"},
      // Before, the spaces before a BR or the end tag made lines of their own and a BR after
      // a line end gave no empty line ("    a\n      \n    b\n    c\n    d\n      \n").
      {"a BR in code ends its line as a line end does; spaces before the end tag end no line",
       "<pre>a\n  <br>b\nc<br><br>d\n  </pre>", "    a\n\n    b\n    c\n\n    d\n",
       "a\n  \nb\nc\nd\n  \n"},
      // Before, the spaces at a DIV's edge stood on a line of their own, and the text after
      // them lost its indent: "        \n    def run(self):\n            raise\n\n        \n"
      // "    # errors:\n        \n    def f():    \n    pass\n" (Sphinx's module sources).
      {"a DIV's edge in code ends a line that shows text and keeps the spaces after it",
       "<pre><div class=viewcode-block>    def run(self):\n        raise</div>\n\n    "
       "<span class=c1># errors:</span>\n<div class=viewcode-block>    def f():</div>    pass\n"
       "</pre>",
       "        def run(self):\n            raise\n\n        # errors:\n        def f():\n"
       "        pass\n",
       "    def run(self):\n        raise\n    # errors:\n    def f():    pass\n"},
      // Before, they were written beside the empty line around the block: "    void f(x)\n\n\n"
      // "Frees" (every function of libxml2's reference), "    b\n\n\nx", "with:\n\n\n    #include"
      // (Sphinx's highlighted code after an empty SPAN, Apache's PRE with a CODE).
      {"the empty lines at the start and the end of a code block are the one around the "
       "block; inside it they stay",
       "<pre>void f(x)<br>\n</pre><p>Frees it.</p><pre>a\n\n\nb\n\n</pre>x"
       "<p>with:</p><pre><span></span>\n#include</pre>",
       "    void f(x)\n\nFrees it.\n\n    a\n\n\n    b\n\nx\n\nwith:\n\n    #include\n",
       "void f(x)\nFrees it.\n\na\nb\nx\n\nwith:\n\n#include\n"},
  };
  expectLayouts(std::begin(cases), std::end(cases));
}

TEST(Layout, TableRowsAreOneBlockInAlignedColumns) {
  const std::string wide(50, 'w');
  const LayoutCase cases[] = {
      {"cells that hold paragraphs stay on their row; columns aligned, the header row apart",
       "<table><thead><tr><th><p>Language</p></th><th><p>Code</p></th></tr></thead><tbody>"
       "<tr><td><p>English</p></td><td><p><a href=\"#en\">en</a></p></td></tr>"
       "<tr><td><div>testing</div></td><td><div>1 -</div></td></tr></tbody></table>"
       "<p id=en>After</p>",
       "Language   Code\n" + std::string(15, '\xC4') + "\nEnglish    \x11" "01:15000en\x10\n"
       "testing    1 -\n\n\x01" "01After\n",
       "Language\n\nCode\n\nEnglish\n\n\x11" "01:15000en\x10\n\ntesting1 -\nAfter\n\n"},
      {"a table too wide for aligned columns parts the cells of a row by a bar",
       "<table><tr><td>Syntax:</td><td>" + wide + "</td><td>" + wide + "</td></tr>"
       "<tr><td>Default:</td><td>none</td></tr></table>",
       "Syntax: | " + wide + " |\n  " + wide + "\nDefault: | none\n",
       "Syntax:" + std::string(62, 'w') + "\nDefault:none\n"},
      // Before, an empty cell was left out and the cells after it moved one column left:
      // "a | " + wide + " |\n  " + wide + "\nb | c\nx | y | z\n".
      {"an empty cell of a parted row keeps its place between the bars",
       "<table><tr><td>a</td><td></td><td>" + wide + "</td><td>" + wide + "</td></tr>"
       "<tr><td></td><td>b</td><td>c</td><td></td></tr>"
       "<tr><td>x</td><td>y</td><td> </td><td></td><td>z</td></tr></table>",
       "a |  | " + wide + " |\n  " + wide + "\n| b | c\nx | y |  |  | z\n",
       "a" + std::string(68, 'w') + "\nbc\nxy z\n"},
      // Before, the nested table's row and the items ran on in one line: "a b c   \xFE x \xFE y".
      {"a nested table's rows and a list's items are lines of their cell; a spanning cell "
       "widens no column",
       "<table><tr><td>a<table><tr><td>b</td><td>c</td></tr></table></td>"
       "<td><ul><li>x<li>y</ul></td></tr><tr><td colspan=2>" + wide + "</td></tr></table>",
       "a     \xFE x\nb c   \xFE y\n\n" + wide + "\n",
       "a\nbc\n\xFE x\n\n\xFE y\n\n" + wide + "\n"},
      // Before: "alabaster alabaster   classic classic\nagogo agogo\n" (Sphinx's themes).
      {"paragraphs in a cell are lines of the cell; rows of many lines are parted",
       "<table><tr><td><p><img alt=alabaster src=a.png></p><p><em>alabaster</em></p></td>"
       "<td><p><img alt=classic src=c.png></p><p><em>classic</em></p></td></tr>"
       "<tr><td><p><img alt=agogo src=g.png></p><p><em>agogo</em></p></td><td></td></tr>"
       "</table>",
       "alabaster   classic\nalabaster   classic\n\nagogo\nagogo\n",
       "alabaster\n\nclassic\n\nagogo\n\n"},
      // Before: "\x11" "01:15000Extraction\x10   $ gzip -d httpd-NN.tar.gz $ tar xvf "
      // "httpd-NN.tar\nTest         $ make $ make test\n" (Apache's steps of an installation).
      {"a BR and DIVs in a cell begin lines of the cell",
       "<table><tr><td><a href=#x>Extraction</a></td><td><code>$ gzip -d httpd-<em>NN</em>"
       ".tar.gz<br>$ tar xvf httpd-<em>NN</em>.tar</code></td></tr><tr><td>Test</td>"
       "<td><div>$ make</div><div>$ make test</div></td></tr></table><p id=x>x",
       "\x11" "01:15000Extraction\x10   $ gzip -d httpd-NN.tar.gz\n             $ tar xvf "
       "httpd-NN.tar\n\nTest         $ make\n             $ make test\n\n\x01" "01x\n",
       "\x11" "01:15000Extraction\x10 $ gzip -d httpd-NN.tar.gz\n$ tar xvf httpd-NN.tar\n"
       "Test$ make$ make test\nx\n"},
      // Before: "\xFE ABSTRACT - source file property \xFE add_compile_definitions - command\n"
      // "  | \xFE add_custom_command - command | \xFE add_custom_target, ..." (CMake's index).
      {"the items of lists in the cells of a parted row are lines of the row, nested ones "
       "indented; the cell after a cell of many lines begins a line with its bar",
       "<table><tr><td><ul><li>ABSTRACT<ul><li>source file property</li></ul></li>"
       "<li>add_compile_definitions<ul><li>command</li></ul></li></ul></td><td><ul>"
       "<li>add_custom_command<ul><li>command</li></ul></li></ul></td><td><ul>"
       "<li>add_custom_target, a name long enough for a table too wide<ul><li>command</li>"
       "</ul></li></ul></td></tr></table>",
       "\xFE ABSTRACT\n    - source file property\n  \xFE add_compile_definitions\n"
       "    - command\n  | \xFE add_custom_command\n    - command\n  | \xFE add_custom_target, "
       "a name long enough for a table too wide\n    - command\n",
       "\xFE ABSTRACT\n  - source file property\n\n\xFE add_compile_definitions\n  - command\n"
       "\n  \n\n\xFE add_custom_command\n  - command\n\n  \n\n\xFE add_custom_target, a name "
       "long enough for a table too wide\n  - command\n\n  \n\n"},
      // Before, the paragraphs ran on in one, its lines after the first indented: "This "
      // "document describes libxml, the XML C parser and toolkit\n  developed for the Gnome "
      // "project. Key points:\n" (libxml2's pages, laid out in tables).
      {"the blocks of a row whose text is one cell's are lines without the row's indent",
       "<table><tr><td><p>This document describes libxml, the XML C parser and toolkit "
       "developed for the Gnome project.</p><p>Key points:</p></td></tr></table>",
       "This document describes libxml, the XML C parser and toolkit\ndeveloped for the Gnome "
       "project.\n\nKey points:\n",
       "This document describes libxml, the XML C parser and toolkit\ndeveloped for the Gnome "
       "project.\n\nKey points:\n\n"},
      // Before, the words ran together: "MenuHome   x\n".
      {"a CENTER in a cell begins a line of the cell, and the text after it another",
       "<table><tr><td><center>Menu</center>Home</td><td>x</td></tr></table>",
       "Menu   x\nHome\n", "MenuHomex\n"},
      // Before: "Main Menu \xFE Home \xFE FAQ | This document describes libxml, the XML C\n"
      // "  parser and toolkit. Key points: \xFE Libxml2 exports Push ..." (libxml2's pages).
      {"the paragraphs and lists of nested tables are lines of the outer cell, parted by the "
       "empty lines of their blocks; an item's line goes on under its text",
       "<table><tr><td><table><tr><td><center><b>Main Menu</b></center></td></tr><tr><td>"
       "<ul><li>Home</li><li>FAQ</li></ul></td></tr></table></td><td><table><tr><td><p>This "
       "document describes libxml, the XML C parser and toolkit.</p><p>Key points:</p><ul><li>"
       "Libxml2 exports Push (progressive) and Pull (blocking) type parser interfaces for "
       "both XML and HTML.</li></ul></td></tr></table></td></tr></table>",
       "Main Menu\n\n  \xFE Home\n  \xFE FAQ\n  | This document describes libxml, the XML C parser "
       "and toolkit.\n\n  Key points:\n\n  \xFE Libxml2 exports Push (progressive) and Pull "
       "(blocking) type\n    parser interfaces for both XML and HTML.\n",
       "Main Menu\n\xFE Home\n\n\xFE FAQ\n\nThis document describes libxml, the XML C parser "
       "and toolkit.\n\nKey points:\n\n\xFE Libxml2 exports Push (progressive) and Pull "
       "(blocking) type parser\n  interfaces for both XML and HTML.\n\n"},
      {"line numbers of highlighted code stay apart from the code, in a cell or a span",
       "<table class=highlighttable><tr><td class=linenos><pre>1\n2\n3</pre></td><td><pre>"
       "from docutils import nodes\n\nclass HelloWorld:\n</pre></td></tr></table>"
       "<pre><span class=\"linenos\"> 9</span><span class=kn>import</span> os</pre>",
       "1   from docutils import nodes\n2\n3   class HelloWorld:\n\n     9 import os\n",
       "1\n2\n3\nfrom docutils import nodes\nclass HelloWorld:\n 9import os\n"},
      // Before, the empty line of the code was the quote's two spaces.
      {"an empty line of code in a cell (Texinfo's cartouche in a quote) is an empty line",
       "<blockquote><table class=cartouche><tr><td><pre class=example>Packages:\n\nbase\n"
       "</pre></td></tr></table></blockquote>",
       "  Packages:\n\n  base\n", "Packages:\nbase\n"},
      // Before, it was a line of the code's indent alone, and of the spaces in front of its
      // line end: "    a\n      \n    b  \n" (libxml2's examples, laid out in tables).
      {"an empty line of code in the cell of a parted row is an empty line",
       "<table><tr><td>" + std::string(40, 'w') + "</td><td>" + std::string(40, 'v') +
           "<pre>a\n  \nb  \n</pre></td></tr></table>",
       std::string(40, 'w') + " |\n  " + std::string(40, 'v') + "\n    a\n\n    b\n",
       std::string(40, 'w') + std::string(29, 'v') + "\na\nb\n"},
      // Before, the lines of the code ran together: "abc   x".
      {"a BR in code in a cell ends the cell's line",
       "<table><tr><td><pre>a<br>b<br><br>c</pre></td><td>x</td></tr></table>",
       "a   x\nb\n\nc\n", "a\nb\nc\nx\n"},
  };
  expectLayouts(std::begin(cases), std::end(cases));
}

}  // namespace
