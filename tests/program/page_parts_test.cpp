// Pages too large for Tarvo, through the real binary: written as parts of at most the limit
// (-b), linked to each other, with links from every page reaching the part and the anchor
// they lead to, and Ids for the parts that nothing else uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;
using fixtures::resourceIds;
using fixtures::warning;

namespace {

// "<p>Tag 01.\n" ... for the numbers from first to last, and the page text they make.
std::string paragraphsHtml(const std::string& tag, int first, int last) {
  std::string html;
  char number[16];
  for (int i = first; i <= last; ++i) {
    std::snprintf(number, sizeof number, "%02d", i);
    html += "<p>" + tag + " " + number + ".\n";
  }
  return html;
}
std::string paragraphsText(const std::string& tag, int first, int last) {
  std::string text;
  char number[16];
  for (int i = first; i <= last; ++i) {
    std::snprintf(number, sizeof number, "%02d", i);
    text += tag + " " + number + ".\n\n";
  }
  return text;
}
// "pre line 001\n" ... as the HTML and the page text hold them alike.
std::string preLines(int first, int last) {
  std::string lines;
  char line[32];
  for (int i = first; i <= last; ++i) {
    std::snprintf(line, sizeof line, "pre line %03d\n", i);
    lines += line;
  }
  return lines;
}

std::string linkText(const std::string& code, const std::string& text) {
  return "\x11" + code + text + "\x10";
}

// A page of about three times the limit of 2000 bytes: a level-1 heading with an anchor, a
// link to an anchor near its end, paragraphs, a level-2 heading, a long PRE with an anchor on
// its first line, a level-2 heading with an anchor and a link back to the top.
std::string bigPage() {
  return "<title>Big</title><body>\n<h1><a name=top>Big page</a></h1>\n"
         "<p>See <a href=#last>the last part</a>.\n" +
         paragraphsHtml("Paragraph", 1, 80) + "<h2>Second</h2>\n" + paragraphsHtml("More", 1, 20) +
         "<pre><a name=pre>pre line 000</a>\n" + preLines(1, 199) + "</pre>\n" +
         "<h2><a name=last>Third</a></h2>\n" + paragraphsHtml("Last", 1, 100) +
         "<p><a href=#top>Back to the top</a>\n";
}

void writeLinkingPages(const TarvoDirectory& tarvo) {
  tarvo.write("a.htm", "<body><a href=big.htm#last>to last</a> <a href=big.htm#top>to top</a> "
                       "<a href=big.htm>to big</a>");
  tarvo.write("big.htm", bigPage());
  tarvo.write("c.htm", "<body><a href=big.htm#last>to last</a> <a href=BIG.HTM#pre>to pre</a>");
}

}  // namespace

TEST(PageParts, ALargePageIsWrittenAsLinkedParts) {
  TarvoDirectory tarvo;
  writeLinkingPages(tarvo);
  fixtures::ProgramResult result = tarvo.run({"-npv", "-b", "2000", "a.htm", "big.htm", "c.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - big.htm\n    Title: Big\n    Split into 4 parts.\n"
                            "    - 15004: big.htm, part 2 of 4\n"
                            "    - 15005: big.htm, part 3 of 4\n"
                            "    - 15006: big.htm, part 4 of 4\n  - c.htm\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("too large"), std::string::npos) << result.out;
  // The parts take the Ids after the run's own, in order.
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")),
            (std::vector<std::int16_t>{15001, 15002, 15004, 15005, 15006, 15003, 15000}));

  // Part 1 ends before the level-2 heading; the link to the anchor in part 3 was written
  // before part 3 was, and leads to its first anchor.
  EXPECT_EQ(resource(tarvo, 15002),
            "\x02\x01" "01Big page\n\nSee " + linkText("01:15005", "the last part") + " .\n\n" +
                paragraphsText("Paragraph", 1, 80) + linkText("15004", "Next part (2 of 4)") + "\n");
  // No heading nor block start late enough in the part: a preformatted block parts at its
  // last line end that fits. The anchor on its first line is the part's first.
  EXPECT_EQ(resource(tarvo, 15004),
            "\x02" "Big (part 2 of 4)\n\n" + linkText("15002", "Previous part (1 of 4)") + "\n\n" +
                "\x03<<< Second >>>\n\n" + paragraphsText("More", 1, 19) + "More 20.\n\x01" "01pre line 000\n" +
                preLines(1, 125) + "\n" + linkText("15005", "Next part (3 of 4)") + "\n");
  // The heading of the last part comes too early in this one (less than half the limit): the
  // part ends before the last paragraph that fits.
  EXPECT_EQ(resource(tarvo, 15005),
            "\x02" "Big (part 3 of 4)\n\n" + linkText("15004", "Previous part (2 of 4)") + " " +
                linkText("15002", "First part (1 of 4)") + "\n\n" + preLines(126, 199) +
                "\x03<<< \x01" "01Third >>>\n\n" + paragraphsText("Last", 1, 88) +
                linkText("15006", "Next part (4 of 4)") + "\n");
  EXPECT_EQ(resource(tarvo, 15006),
            "\x02" "Big (part 4 of 4)\n\n" + linkText("15005", "Previous part (3 of 4)") + " " +
                linkText("15002", "First part (1 of 4)") + "\n\n" + paragraphsText("Last", 89, 100) +
                linkText("01:15002", "Back to the top") + "\n");
  for (std::int16_t id : {15002, 15004, 15005, 15006}) {
    EXPECT_LE(resource(tarvo, id).size(), 2000u) << id;
  }

  // From the page before and the page after: each anchor in its part. A link to the page as a
  // whole reaches part 1.
  EXPECT_EQ(resource(tarvo, 15001), linkText("01:15005", "to last") + " " +
                                        linkText("01:15002", "to top") + " " + linkText("15002", "to big") +
                                        "\n");
  EXPECT_EQ(resource(tarvo, 15003), linkText("01:15005", "to last") + " " + linkText("01:15004", "to pre") + "\n");
  // The section contents page lists the page once, by its part 1.
  EXPECT_EQ(resource(tarvo, 15000), "\x02Pages generated by PAGEPAK\n\n"
                                    "\xFE " + linkText("15001", "a.htm") + "\n\xFE " + linkText("15002", "Big") +
                                        "\n\xFE " + linkText("15003", "c.htm") + "\n");
}

TEST(PageParts, APageUnderTheLimitKeepsItsBytes) {
  // The same pages with the default limit: one resource each, the links as they always were.
  TarvoDirectory tarvo;
  writeLinkingPages(tarvo);
  fixtures::ProgramResult result = tarvo.run({"-np", "a.htm", "big.htm", "c.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out.find("Split"), std::string::npos) << result.out;
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")),
            (std::vector<std::int16_t>{15001, 15002, 15003, 15000}));
  EXPECT_EQ(resource(tarvo, 15001), linkText("01:15002", "to last") + " " +
                                        linkText("02:15002", "to top") + " " + linkText("15002", "to big") +
                                        "\n");
  EXPECT_EQ(resource(tarvo, 15002),
            "\x02\x01" "02Big page\n\nSee " + linkText("01:15002", "the last part") + " .\n\n" +
                paragraphsText("Paragraph", 1, 80) + "\x03<<< Second >>>\n\n" +
                paragraphsText("More", 1, 19) + "More 20.\n\x01" "03pre line 000\n" + preLines(1, 199) +
                "\x03<<< \x01" "01Third >>>\n\n" + paragraphsText("Last", 1, 100) +
                linkText("02:15002", "Back to the top") + "\n");
}

TEST(PageParts, WithoutAnchorsAndWithoutHeadings) {
  // Paragraphs only, read with -a: each part ends before the last paragraph that fits, and the
  // empty line before it is the part's last line, with no second one before the link on.
  TarvoDirectory tarvo;
  tarvo.write("plain.htm", "<body>" + paragraphsHtml("Paragraph", 1, 99) +
                               paragraphsHtml("Line", 100, 400));
  fixtures::ProgramResult result = tarvo.run({"-npa", "-b", "2000", "plain.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - plain.htm\n    Split into 3 parts.\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(resource(tarvo, 15001),
            paragraphsText("Paragraph", 1, 99) + paragraphsText("Line", 100, 142) +
                linkText("15002", "Next part (2 of 3)") + "\n");
  EXPECT_EQ(resource(tarvo, 15002),
            "\x02plain.htm (part 2 of 3)\n\n" + linkText("15001", "Previous part (1 of 3)") + "\n\n" +
                paragraphsText("Line", 143, 311) +
                linkText("15003", "Next part (3 of 3)") + "\n");
  EXPECT_EQ(resource(tarvo, 15003),
            "\x02plain.htm (part 3 of 3)\n\n" + linkText("15002", "Previous part (2 of 3)") + " " +
                linkText("15001", "First part (1 of 3)") + "\n\n" + paragraphsText("Line", 312, 399) +
                "Line 400.\n");
}

TEST(PageParts, PagesOfAFewPartsAndOfManyHoldTheirTextInOrder) {
  // The parts of a page of a few parts are written from the lines that its first reading
  // kept, those of a larger one from a second reading: either way the parts' own texts, in
  // order, are the page's text.
  struct Case {
    int lines;
    const char* parts;
  };
  for (Case c : {Case{6000, "2"}, Case{40000, "8"}}) {
    TarvoDirectory tarvo;
    tarvo.write("long.htm", "<body>" + paragraphsHtml("Line", 1, c.lines));
    fixtures::ProgramResult result = tarvo.run({"-npa", "long.htm"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find("  - long.htm\n    Split into " + std::string(c.parts) + " parts.\n"),
              std::string::npos)
        << result.out;
    std::string text;
    for (std::int16_t id : resourceIds(tarvo.read("pagepak.res"))) {
      if (id == 15000) continue;  // the section contents page
      std::string part = resource(tarvo, id);
      EXPECT_LE(part.size(), 65000u) << c.lines;
      if (std::size_t links = part.find("Previous part ("); links != std::string::npos) {
        part.erase(0, part.find("\n\n", links) + 2);
      }
      part = part.substr(0, part.find(linkText("", "Next part (").substr(0, 1)));
      text += part;
    }
    EXPECT_EQ(text, paragraphsText("Line", 1, c.lines - 1) + "Line " + std::to_string(c.lines) + ".\n")
        << c.lines;
  }
}

TEST(PageParts, TheSectionContentsPageIsSplitToo) {
  TarvoDirectory tarvo;
  std::vector<std::string> arguments{"-n", "-b", "2000"};
  for (int i = 1; i <= 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%03d.htm", i);
    tarvo.write(name, std::string("<body>") + name);
    arguments.push_back(name);
  }
  fixtures::ProgramResult result = tarvo.run(arguments);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("\xFE Generating `section contents' page\n    Split into 2 parts.\n"),
            std::string::npos)
      << result.out;
  // Each entry is 18 bytes and begins a block: the first part holds the heading and the 107
  // entries that leave room for the link to the next part.
  std::string entries;
  for (int i = 1; i <= 150; ++i) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "\xFE \x11%05dp%03d.htm\x10\n", 15000 + i, i);
    entries += entry;
  }
  const std::size_t firstPart = 107 * 18;
  EXPECT_EQ(resource(tarvo, 15000), "\x02Pages generated by PAGEPAK\n\n" + entries.substr(0, firstPart) +
                                        "\n" + linkText("15151", "Next part (2 of 2)") + "\n");
  EXPECT_EQ(resource(tarvo, 15151), "\x02Pages generated by PAGEPAK (part 2 of 2)\n\n" +
                                        linkText("15000", "Previous part (1 of 2)") + "\n\n" +
                                        entries.substr(firstPart));
  // Tarvo's contents page leads to part 1.
  EXPECT_NE(resource(tarvo, 11111).find("\x11" "15000Pages generated by PAGEPAK\x10"),
            std::string::npos);
}

TEST(PageParts, PartIdsPassOverTheListFileAndTarvosFiles) {
  TarvoDirectory tarvo;
  tarvo.write("big.htm", "<title>Big</title><body>" + paragraphsHtml("Paragraph", 1, 99) +
                             paragraphsHtml("Line", 100, 400));
  tarvo.write("a.htm", "<body>a");
  // 15002 is the list file's though a.htm keeps 15001; 15003 is another help set's.
  tarvo.write("ids.lst", "15000* big.htm\r\n15001 a.htm\r\n15002 a.htm\r\n");
  tarvo.write("other.res", fixtures::buildRz({{15003, "x"}}));
  tarvo.write("qx-res.cfg", "other.res\r\n");
  fixtures::ProgramResult result = tarvo.run({"-nv", "-b", "2000", "-l", "ids.lst"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find(warning("File a.htm has already an Id number assigned")), std::string::npos);
  EXPECT_NE(result.out.find("    Split into 3 parts.\n"
                            "    - 15004: big.htm, part 2 of 3\n"
                            "    - 15005: big.htm, part 3 of 3\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")),
            (std::vector<std::int16_t>{15000, 15004, 15005, 15001, 11111}));
  EXPECT_NE(resource(tarvo, 15000).find(linkText("15004", "Next part (2 of 3)")), std::string::npos);
}

TEST(PageParts, PartsThatFindNoIdEndTheRun) {
  // The section contents page takes 32766, the page 32767: no Id is left for its parts.
  TarvoDirectory tarvo;
  tarvo.write("big.htm", "<body>" + paragraphsHtml("Paragraph", 1, 99) + paragraphsHtml("Line", 100, 400));
  fixtures::ProgramResult result = tarvo.run({"-np", "-s", "32766", "-b", "2000", "big.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with("PAGEPAK: Argument to `-s' is too big for this file set.\n"))
      << result.out;
  EXPECT_FALSE(tarvo.exists("pagepak.res"));
}

TEST(PageParts, ALongTitleIsCutBeforeThePartMarker) {
  // The heading of parts 2 to n is one line: a title that does not fit beside the marker is
  // cut after its last whole word that fits (or inside a word that fills the line alone), with
  // "...", and "(part k of n)" stays whole. A title that fits keeps every word.
  struct Case {
    std::string title;
    std::string heading;  // of part 2
  };
  const std::string fits = "A Reference Page";
  const std::string longTitle =
      "The Quite Long Title Of A Reference Manual Page About Many Things For Readers Of Long Titles";
  for (const Case& c : std::vector<Case>{
           {fits, fits + " (part 2 of 3)"},
           {longTitle, "The Quite Long Title Of A Reference Manual... (part 2 of 3)"},
           {std::string(127, 'W'), std::string(44, 'W') + "... (part 2 of 3)"},
       }) {
    TarvoDirectory tarvo;
    tarvo.write("long.htm", "<title>" + c.title + "</title><body>" + paragraphsHtml("Paragraph", 1, 99) +
                                paragraphsHtml("Line", 100, 400));
    fixtures::ProgramResult result = tarvo.run({"-npa", "-b", "2000", "long.htm"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    ASSERT_NE(result.out.find("Split into 3 parts."), std::string::npos) << result.out;
    EXPECT_TRUE(resource(tarvo, 15002).starts_with("\x02" + c.heading + "\n\n" +
                                                  linkText("15001", "Previous part (1 of 3)") + "\n\n"))
        << c.title << "\n" << resource(tarvo, 15002);
    EXPECT_TRUE(resource(tarvo, 15003).starts_with(
        "\x02" + c.heading.substr(0, c.heading.size() - 13) + "(part 3 of 3)\n\n"))
        << resource(tarvo, 15003);
    for (std::int16_t id : {15001, 15002, 15003}) EXPECT_LE(resource(tarvo, id).size(), 2000u);
  }
}

TEST(PageParts, TheLimitOption) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  struct Case {
    std::string value;
    std::string fatal;  // empty: accepted
  };
  for (const Case& c : std::vector<Case>{
           {"2000", ""},
           {"65000", ""},
           {"$7D0", ""},
           {"1999", "Argument to `-b' has an impossible value (must be 2000 to 65000)."},
           {"65001", "Argument to `-b' has an impossible value (must be 2000 to 65000)."},
           {"0", "Argument to `-b' has an impossible value (must be 2000 to 65000)."},
           {"-32000", "Argument to `-b' has an impossible value (must be 2000 to 65000)."},
           {"big", "Argument to `-b' is not a number."},
       }) {
    fixtures::ProgramResult result = tarvo.run({"-np", "-b", c.value, "a.htm"});
    if (c.fatal.empty()) {
      EXPECT_EQ(result.exitCode, 0) << c.value << result.out;
    } else {
      EXPECT_EQ(result.exitCode, 1) << c.value;
      EXPECT_TRUE(result.out.ends_with("PAGEPAK: " + c.fatal + "\n")) << c.value << result.out;
    }
  }
  fixtures::ProgramResult result = tarvo.run({"-np", "a.htm", "-b"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("PAGEPAK: `-b' expects an argument.\n"), std::string::npos) << result.out;
}

namespace {

// The words of page text without its codes: an anchor mark and its code, a link code, a link
// end, a bracket escape and the heading markers go, white space parts the words.
std::vector<std::string> pageWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x01') {
      i += 2;
    } else if (c == '\x11') {
      i += i + 3 < text.size() && text[i + 3] == ':' ? 8 : 5;
    } else if (c == '\x10' || c == '\x0b' || c == '\x02' || c == '\x03') {
    } else if (c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

struct LinkCode {
  std::size_t at;  // of the 17
  int id;
  int anchor;  // 0 for none
  std::string text;  // the link's text, up to its end
};

std::vector<LinkCode> linkCodes(std::string_view text) {
  std::vector<LinkCode> links;
  for (std::size_t at = text.find('\x11'); at != std::string_view::npos; at = text.find('\x11', at + 1)) {
    LinkCode link{at, 0, 0, ""};
    std::size_t digits = at + 1;
    if (at + 3 < text.size() && text[at + 3] == ':') {
      link.anchor = (text[at + 1] - '0') * 75 + (text[at + 2] - '0');
      digits = at + 4;
    }
    link.id = std::stoi(std::string(text.substr(digits, 5)));
    std::size_t end = text.find('\x10', digits + 5);
    link.text = std::string(text.substr(digits + 5, end - digits - 5));
    links.push_back(link);
  }
  return links;
}

// A random page of headings, paragraphs, lists, preformatted blocks, anchors aN (the word aN
// right after the mark) and links toPK_aN to them (the page's own anchors and the other
// pages'), some of its links over several lines.
std::string randomPage(std::mt19937& random, int page, int pages, int anchors, bool modern) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const kWords[] = {"alpha", "be", "gamma", "delta", "e", "zeta-eta-theta",
                                       "iota", "kappa", "[lambda]", "mu", "nu", "xi"};
  auto words = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(kWords[pick(12)]) + " ";
    return text;
  };
  auto link = [&]() {
    int target = pick(pages);
    int anchor = pick(anchors);
    return "<a href=p" + std::to_string(target) + ".htm#a" + std::to_string(anchor) + ">toP" +
           std::to_string(target) + "_a" + std::to_string(anchor) + " " + words(pick(3)) + "</a> ";
  };
  std::string html = modern ? "<!DOCTYPE html><html><head><title>Page " : "<html><head><title>Page ";
  html += std::to_string(page) + "</title></head><body>\n";
  int anchor = 0;
  while (anchor < anchors || html.size() < 6000) {
    switch (pick(6)) {
      case 0:
        html += "<h" + std::to_string(1 + pick(3)) + ">" + words(1 + pick(4)) + "</h1>\n";
        break;
      case 1:
      case 2:
        html += "<p>" + words(pick(40));
        if (pick(2) == 0) html += link();
        html += words(pick(20)) + "\n";
        break;
      case 3:
        html += "<ul>";
        for (int i = pick(6); i >= 0; --i) html += "<li>" + words(1 + pick(15)) + (pick(3) == 0 ? link() : "");
        html += "</ul>\n";
        break;
      case 4:
        html += "<pre>";
        for (int i = pick(30); i >= 0; --i) html += words(pick(6)) + "\n";
        html += "</pre>\n";
        break;
      default:
        if (anchor < anchors) {
          std::string name = "a" + std::to_string(anchor++);
          html += modern && pick(2) == 0 ? "<p id=" + name + ">" + name + " " + words(3) + "\n"
                                         : "<p><a name=" + name + ">" + name + "</a> " + words(3) + "\n";
        }
    }
  }
  return html;
}

}  // namespace

TEST(PageParts, RandomPagesInPartsHoldTheirWordsAndReachEveryAnchor) {
  const int kPages = 3;
  const int kAnchors = 12;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    const bool modern = seed % 3 == 0;
    const bool anchors = seed % 5 != 0;
    TarvoDirectory tarvo;
    std::vector<std::string> arguments{"-np", "-s", "15000"};
    if (!anchors) arguments.push_back("-a");
    for (int page = 0; page < kPages; ++page) {
      std::string name = "p" + std::to_string(page) + ".htm";
      tarvo.write(name, randomPage(random, page, kPages, kAnchors, modern));
      arguments.push_back(name);
    }
    // Written whole first: the pages as they are without parts.
    fixtures::ProgramResult result = tarvo.run(arguments);
    ASSERT_EQ(result.exitCode, 0) << seed << result.out;
    ASSERT_EQ(result.out.find("Split"), std::string::npos) << seed;
    std::vector<std::string> whole;
    for (int page = 0; page < kPages; ++page) whole.push_back(resource(tarvo, 15001 + page));

    arguments.insert(arguments.begin(), {"-b", "2000"});
    result = tarvo.run(arguments);
    ASSERT_EQ(result.exitCode, 0) << seed << result.out;
    EXPECT_NE(result.out.find("Split into"), std::string::npos) << seed;
    const std::string rz = tarvo.read("pagepak.res");
    std::map<int, std::string> resources;
    for (std::int16_t id : resourceIds(rz)) resources[id] = *fixtures::resourceBytes(rz, id);

    for (const auto& [id, text] : resources) {
      EXPECT_LE(text.size(), 2000u) << seed << " resource " << id;
      for (const LinkCode& link : linkCodes(text)) {
        ASSERT_EQ(resources.count(link.id), 1u) << seed << " resource " << id << " links to " << link.id;
        if (link.anchor == 0) continue;
        // The mark of that number in the target, followed by the anchor's own word.
        const std::string& target = resources[link.id];
        std::string mark = "\x01" + std::string(1, static_cast<char>('0' + link.anchor / 75)) +
                           std::string(1, static_cast<char>('0' + link.anchor % 75));
        std::size_t at = target.find(mark);
        ASSERT_NE(at, std::string::npos) << seed << " resource " << id << " anchor " << link.anchor;
        if (link.text.starts_with("toP")) {
          std::string name = link.text.substr(link.text.find('_') + 1);
          name = name.substr(0, name.find(' '));
          EXPECT_EQ(target.substr(at + 3, name.size()), name) << seed << " resource " << id;
        }
      }
    }

    // Each page's parts, followed by their links on, without their navigation lines, hold the
    // words of the page written whole.
    for (int page = 0; page < kPages; ++page) {
      std::string parts;
      int id = 15001 + page;
      for (int k = 1;; ++k) {
        ASSERT_EQ(resources.count(id), 1u) << seed;
        std::string text = resources[id];
        if (k > 1) text.erase(0, text.find('\n', text.find("Previous part (")) + 1);
        std::vector<LinkCode> links = linkCodes(text);
        if (links.empty() || !links.back().text.starts_with("Next part (")) {
          parts += text;
          break;
        }
        id = links.back().id;
        parts += text.substr(0, links.back().at);
      }
      EXPECT_EQ(pageWords(parts), pageWords(whole[static_cast<std::size_t>(page)])) << seed << " page " << page;
    }
  }
}

TEST(PageParts, TheViewerShowsThePartsUnderTheirPage) {
  TarvoDirectory tarvo;
  writeLinkingPages(tarvo);
  ASSERT_EQ(tarvo.run({"-np", "-b", "2000", "a.htm", "big.htm", "c.htm"}).exitCode, 0);
  fixtures::ProgramResult list = fixtures::runViewer(tarvo.path(), {"--list", "pagepak.res"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("15002     1271 bytes  Big page  [part 1 of 4]\n"
                          "15004     1935 bytes  Big (part 2 of 4)  [part 2 of 4]\n"),
            std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("15003       35 bytes  (no heading)\n"), std::string::npos) << list.out;

  fixtures::ProgramResult site = fixtures::runViewer(tarvo.path(), {"-o", "site", "pagepak.res"});
  EXPECT_EQ(site.exitCode, 0) << site.err;
  // The only problems are the links of the fixture's contents page to Tarvo's pages 10 and 20.
  EXPECT_NE(site.out.find("2 problems"), std::string::npos) << site.out << site.err;
  EXPECT_EQ(site.err.find("problem: page 15"), std::string::npos) << site.err;
  const std::string index = tarvo.read("site/index.html");
  auto row = [](const std::string& id, const std::string& heading) {
    // No title: without Tarvo's new contents page (-p) the file does not tell its start page.
    return "<tr><td><a href=\"" + id + ".html\">" + id + "</a></td><td></td><td>" + heading + "</td>";
  };
  // The parts stand under their page, in their order, before the page converted after it.
  std::size_t first = index.find(row("15002", "Big page (part 1 of 4)"));
  std::size_t second = index.find(row("15004", "\xE2\x80\x83part 2 of 4"));
  std::size_t fourth = index.find(row("15006", "\xE2\x80\x83part 4 of 4"));
  std::size_t after = index.find(row("15003", "<i>(no heading)</i>"));
  ASSERT_NE(first, std::string::npos) << index;
  EXPECT_LT(first, second);
  EXPECT_LT(second, fourth);
  EXPECT_LT(fourth, after);
  // The part links lead to the parts' pages of the site, and the link to the anchor in part 3.
  EXPECT_NE(tarvo.read("site/15002.html").find("href=\"15004.html\""), std::string::npos);
  EXPECT_NE(tarvo.read("site/15001.html").find("href=\"15005.html#a1\""), std::string::npos);
}
