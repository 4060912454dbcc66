// Whole runs over a small modern help set (HTML5, UTF-8) of the project's own: the page text
// byte for byte in both readings, the choice of the reading, and what a run says about it.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

// The start page: accents and punctuation in UTF-8, references of every kind, links to ids of
// another page and of its own, a table, a script and a style, an image link, a PRE block with
// a line wider than the page and a TAB.
const std::string kIndex =
    "<!DOCTYPE html>\n"
    "<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Caf\xC3\xA9 guide \xE2\x80\x93 \xC3\xA9t\xC3\xA9</title>\n"
    "<script>var menu = \"<p>never shown</p>\"; if (a < b) {}</script>\n"
    "<style>h1 { color: brown; }</style>\n"
    "</head>\n<body id=\"page\">\n"
    "<h1 id=\"top\">Caf\xC3\xA9 &amp; cr\xC3\xA8me</h1>\n"
    "<p>It\xE2\x80\x99s \xE2\x80\x9Cthe\xE2\x80\x9D place \xE2\x80\x93 open 7\xE2\x80\x93" "22 "
    "\xE2\x80\x94 really\xE2\x80\xA6 \xC2\xA3" "2&nbsp;each.</p>\n"
    "<p>&eacute;t&eacute; &rsquo;s &copy 2026 &#233; &#x2265; &frac12; &NotAName; x&lt;y.</p>\n"
    "<p><a href=\"#page\">Top</a>: see the <a href=\"menu.htm#prices\">prices</a>, the "
    "<a href='menu.htm#caf%C3%A9'>"
    "caf\xC3\xA9 list</a>\nor <a href = \"#top\">the top</a>.</p>\n"
    "<table>\n<tr><th>Drink</th><th>Size</th></tr>\n<tr><td>Espresso</td><td>small</td></tr>\n"
    "</table>\n"
    "<p><a href=\"menu.htm\"><img src=\"menu.png\" alt=\"Menu\"></a></p>\n"
    "<pre>\ncat menu.txt | sort\n" + std::string(75, 'x') + "\n\n\tindented\n</pre>\n"
    "</body>\n</html>\n";

// A page without BODY, whose ids are the targets of the start page's links.
const std::string kMenu =
    "<!doctype html>\n<meta charset=utf-8>\n<title>Menu</title>\n"
    "<h2 id=\"prices\">Prices</h2>\n"
    "<p id=\"caf\xC3\xA9\">Caf\xC3\xA9 \xC2\xA3" "2<br>Th\xC3\xA9 \xC2\xA3" "1</p>\n"
    "<p><a href=\"index.htm#top\">Back</a></p>\n";

const std::string kIndexModern =
    "\x02\x01" "01\x01" "02Caf\x82 & cr\x8Ame\n"
    "\n"
    "It's \"the\" place - open 7-22 -- really... \x9C" "2\xFF" "each.\n"
    "\n"
    "\x82t\x82 's (c) 2026 \x82 \xF2 \xAB &NotAName; x<y.\n"
    "\n"
    "\x11" "01:15000Top\x10: see the \x11" "01:15001prices\x10, the \x11" "02:15001caf\x82 "
    "list\x10 or \x11" "02:15000the top\x10.\n"
    "\n"
    "Drink      Size\n" +
    std::string(16, '\xC4') + "\n"
    "Espresso   small\n"
    "\n"
    "\x11" "15001Menu\x10\n"
    "\n"
    "    cat menu.txt | sort\n"
    "    " + std::string(65, 'x') + "\n  \xAF " + std::string(10, 'x') + "\n"
    "\n"
    "            indented\n";

const std::string kMenuModern =
    "\x03<<< \x01" "01Prices >>>\n"
    "\n"
    "\x01" "02Caf\x82 \x9C" "2\n"
    "Th\x82 \x9C" "1\n"
    "\n"
    "\x11" "02:15000Back\x10\n";

TEST(ModernPages, HelpSetConvertsAsABrowserShowsIt) {
  TarvoDirectory tarvo;
  tarvo.write("index.htm", kIndex);
  tarvo.write("menu.htm", kMenu);
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "index.htm", "menu.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("\xFE Converting:\n"
                            "  - index.htm (modern HTML, UTF-8)\n"
                            "    Title: Caf\x82 guide - \x82t\x82\n"
                            "  - menu.htm (modern HTML, UTF-8)\n"
                            "    Title: Menu\n"),
            std::string::npos)
      << result.out;
  // Every id that a link names exists: no anchor is reported.
  EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
  EXPECT_EQ(resource(tarvo, 15000), kIndexModern);
  EXPECT_EQ(resource(tarvo, 15001), kMenuModern);

  // Without -v the lines name the files alone.
  result = tarvo.run({"-n", "-p", "index.htm", "menu.htm"});
  EXPECT_NE(result.out.find("  - index.htm\n  - menu.htm\n"), std::string::npos) << result.out;
}

TEST(ModernPages, ClassicReadingKeepsTodaysBytes) {
  TarvoDirectory tarvo;
  tarvo.write("index.htm", kIndex);
  tarvo.write("menu.htm", kMenu);
  fixtures::ProgramResult result = tarvo.run({"-m", "-c", "-n", "-p", "index.htm", "menu.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "\xFE Converting:\n  - index.htm\n"
                            "PAGEPAK: warning: File index.htm lost text in 1 place: -m keeps "
                            "all of it.\n"
                            "  - menu.htm\n"
                            "PAGEPAK: warning: File menu.htm ends before <body> tag -- skipping.\n"
                            "PAGEPAK: warning: There were undefined internal links (anchors).\n"
                            "PAGEPAK: warning:   Use `pagepak -v' to see them.\n"
                            // The skipped page is named again at the end, with the links to it.
                            "PAGEPAK: warning: File menu.htm was skipped (no <body> tag); links to it "
                            "lead nowhere:\n"
                            "PAGEPAK: warning:   from index.htm\n");
  // Today's bytes: UTF-8 read byte by byte, the references HTML defines (&rsquo; and &#x2265;
  // as the modern reading reads them) but not an unknown name or a name without ';', a link only
  // where the href is in double quotes, cells run together, an image link without text (which
  // leaves nothing), PRE cut (the one place that lost text).
  EXPECT_EQ(resource(tarvo, 15000),
            "\x02" "CafAc & crA\"me\n"
            "\n"
            "It\x83\x80\x99s \x83\x80\x9Cthe\x83\x80\x9D place \x83\x80\x93 open 7\x83\x80\x93"
            "22 \x83\x80\x94 really\x83\x80| A\xA3" "2 each.\n"
            "\n"
            "\x82t\x82 's &copy 2026 \x82 \xF2 \xAB NotAName x<y.\n"
            "\n"
            "\x11" "01:15000Top\x10 : see the \x11" "01:15001prices\x10 , the cafAc list or the "
            "top.\n"
            "\n"
            "DrinkSize\n"
            "Espressosmall\n"
            "cat menu.txt | sort\n" +
            std::string(69, 'x') + "\n"
            "\tindented\n");
  EXPECT_EQ(resource(tarvo, 15001), "<no resource 15001>");
}

TEST(ModernPages, EachPageGetsTheReadingItsStartShows) {
  TarvoDirectory tarvo;
  const std::string body = "<body><p>Caf\xC3\xA9 &rsquo; <a href=\"#x\" id=x>x</a>";
  tarvo.write("old.htm", "<html><title>Old</title>" + body);
  tarvo.write("bom.htm", "\xEF\xBB\xBF<html><title>BOM</title>" + body);
  tarvo.write("meta.htm",
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">" + body);
  tarvo.write("latin.htm", "<!DOCTYPE html>" + std::string("<body>Caf\xE9 \x93q\x94"));
  fixtures::ProgramResult result =
      tarvo.run({"-v", "-n", "-p", "old.htm", "bom.htm", "meta.htm", "latin.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - old.htm (modern HTML, UTF-8)\n"
                            "    Title: Old\n"
                            "  - bom.htm (modern HTML, UTF-8)\n"
                            "    Title: BOM\n"
                            "  - meta.htm (modern HTML, UTF-8)\n"
                            "  - latin.htm (modern HTML, windows-1252)\n"),
            std::string::npos)
      << result.out;
  // The page that declares nothing is UTF-8 all the same (before: read byte by byte as a
  // classic page, "CafAc", with a warning).
  EXPECT_EQ(resource(tarvo, 15001), "Caf\x82 ' \x01" "01\x11" "01:15001x\x10\n");
  EXPECT_EQ(resource(tarvo, 15002), "Caf\x82 ' \x01" "01\x11" "01:15002x\x10\n");
  EXPECT_EQ(resource(tarvo, 15003), "Caf\x82 ' \x01" "01\x11" "01:15003x\x10\n");
  EXPECT_EQ(resource(tarvo, 15004), "Caf\x82 \"q\"\n");

  // -m reads the old page as UTF-8 too, -c reads every page as classic.
  result = tarvo.run({"-v", "-n", "-p", "-m", "old.htm"});
  EXPECT_NE(result.out.find("  - old.htm (modern HTML, UTF-8)\n"), std::string::npos) << result.out;
  EXPECT_EQ(resource(tarvo, 15001), "Caf\x82 ' \x01" "01\x11" "01:15001x\x10\n");
  result = tarvo.run({"-v", "-n", "-p", "-c", "old.htm", "bom.htm"});
  EXPECT_EQ(resource(tarvo, 15001), "CafAc ' \x11" "01:15001x\x10\n");
  EXPECT_NE(result.out.find("  - old.htm\n    Title: Old\n  - bom.htm\n"), std::string::npos)
      << result.out;
}

}  // namespace

// A page that declares no character set and whose bytes are valid UTF-8 with a letter beyond
// ASCII is read as UTF-8 in the modern reading, as a browser's detector reads it; a page that
// declares another character set keeps it (with -m too), and one of plain ASCII or of Latin-1
// letters stays classic.
TEST(ModernPages, UndeclaredUtf8IsReadAsUtf8) {
  struct Case {
    const char* what;
    std::string start;
    std::string body;
    std::vector<std::string> options;
    std::string line;
    std::string text;
  };
  const std::string utf8 = "<body><p>ge\xC3\xA4ndert &rsquo;";
  const Case cases[] = {
      // Before: a classic page, "geA\xA4ndert", with the warning that -m reads it as UTF-8.
      {"no declaration", "<html><title>T</title>", utf8, {}, "  - a.htm (modern HTML, UTF-8)\n",
       "ge\x84ndert '\n"},
      {"ISO-8859-1 declared", "<meta http-equiv=\"Content-Type\" content=\"text/html; "
       "charset=ISO-8859-1\">", utf8, {}, "  - a.htm\n", "geA\xA4ndert '\n"},
      {"ISO-8859-1 declared, -m", "<meta charset=\"iso-8859-1\">", utf8, {"-m"},
       "  - a.htm (modern HTML, windows-1252)\n", "geA$?ndert '\n"},
      {"windows-1252 declared in XML", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", utf8,
       {}, "  - a.htm\n", "geA\xA4ndert '\n"},
      {"plain ASCII", "<html>", "<body><p>changed &rsquo;", {}, "  - a.htm\n",
       "changed '\n"},
      {"Latin-1 letters", "<html>", "<body><p>ge\xE4ndert", {}, "  - a.htm\n", "ge\x84ndert\n"},
  };
  for (const Case& c : cases) {
    TarvoDirectory tarvo;
    tarvo.write("a.htm", c.start + c.body);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-v", "-n", "-p", "a.htm"});
    fixtures::ProgramResult result = tarvo.run(arguments);
    ASSERT_EQ(result.exitCode, 0) << c.what << result.out;
    EXPECT_NE(result.out.find(c.line), std::string::npos) << c.what << result.out;
    EXPECT_EQ(result.out.find("warning"), std::string::npos) << c.what << result.out;
    EXPECT_EQ(resource(tarvo, 15001), c.text) << c.what;
  }
}
