// Whole runs over pages whose characters or character sets go beyond what code page 437 and
// the program's readings hold: signs that no ASCII transliteration covers, and pages in a
// character set the program cannot read, which it reads as before and names in a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

// Before, every one of these signs gave '?' in both readings ("Done ? ok ? ko?hi?"); the
// prolonged sound mark in katakana and hiragana alike.
TEST(Charsets, CheckMarksAndTheProlongedSoundMarkGetForms) {
  TarvoDirectory tarvo;
  tarvo.write("modern.htm",
              "<!DOCTYPE html><meta charset=\"utf-8\"><title>Checks \xE2\x9C\x94</title><body>"
              "<p>Done \xE2\x9C\x94 ok \xE2\x9C\x93 &check; &#x2714; &#10003; "
              "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x92\xE3\x83\xBC "
              "\xE3\x81\x93\xE3\x83\xBC\xE3\x81\xB2\xE3\x83\xBC &#x30FC;</p>");
  tarvo.write("classic.htm",
              "<html><title>Old &#10003;</title><body><p>ref &#10003; &check; &#x2714; "
              "&#12540;</p>");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "modern.htm", "classic.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - modern.htm (modern HTML, UTF-8)\n    Title: Checks \xFB\n"
                            "  - classic.htm\n    Title: Old \xFB\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(resource(tarvo, 15001), "Done \xFB ok \xFB \xFB \xFB \xFB ko-hi- ko-hi- -\n");
  EXPECT_EQ(resource(tarvo, 15002), "ref \xFB \xFB \xFB -\n\n");
}

// A page in a character set that the program cannot read is read as it was before (Latin-1
// in the classic reading, windows-1252 in the modern one: its letters come out as Latin-1
// look-alikes), and the run says so, after the page's line. Before, the same bytes came out
// without a word.
TEST(Charsets, APageInACharacterSetThatCannotBeReadIsNamed) {
  struct Case {
    const char* what;
    std::string page;
    std::vector<std::string> options;
    std::string warning;  // empty: none
    std::string text;     // the page's bytes, the same as before
  };
  const std::string korean = "<body><p>\xC7\xD1\xB1\xB9\xBE\xEE</p>";  // "Korean" in EUC-KR
  const std::string contentType =
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-KR\">";
  const std::string latin1 = "\x80\xA5\xF1\xB9\xBE\x8C\n\n";
  const std::string windows1252 = "\x80\xA5\xF1" "1 3/4\x8C\n";
  const Case cases[] = {
      {"EUC-KR, classic", "<html><head>" + contentType + korean, {},
       "File a.htm declares character set EUC-KR, which can't be read: read as Latin-1.",
       latin1},
      // Apache's Korean pages are written so: the legacy HTML5 doctype makes them modern
      {"EUC-KR, modern", "<!DOCTYPE html SYSTEM \"about:legacy-compat\">" + contentType + korean,
       {}, "File a.htm declares character set EUC-KR, which can't be read: read as "
       "windows-1252.", windows1252},
      {"Shift_JIS, -m", "<meta charset=\"Shift_JIS\">" + korean, {"-m"},
       "File a.htm declares character set Shift_JIS, which can't be read: read as "
       "windows-1252.", windows1252},
      {"KOI8-R in XML", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + korean, {},
       "File a.htm declares character set KOI8-R, which can't be read: read as Latin-1.",
       latin1},
      {"a label HTML does not know", "<meta charset=\"x-mac-korean\">" + korean, {},
       "File a.htm declares character set x-mac-korean, which can't be read: read as Latin-1.",
       latin1},
      {"UTF-16", std::string("\xFF\xFE<\0b\0o\0d\0y\0>\0", 14) + korean, {},
       "File a.htm begins with the byte order mark of UTF-16LE, which can't be read: read as "
       "Latin-1.", "<no resource 15001>"},
      // What the program reads says nothing: the labels of Latin-1 and windows-1252, and a
      // page that its byte order mark shows to be UTF-8 whatever it declares
      {"ISO-8859-1", "<meta charset=\"ISO-8859-1\">" + korean, {}, "", latin1},
      {"US-ASCII", "<meta charset=\"us-ascii\">" + korean, {}, "", latin1},
      {"windows-1252, -m", "<meta charset=\"windows-1252\">" + korean, {"-m"}, "", windows1252},
      {"EUC-KR with UTF-8's byte order mark", "\xEF\xBB\xBF" + contentType +
       "<body><p>\xED\x95\x9C</p>", {}, "", "?\n"},
      // -c reads every page as Latin-1, as asked, and looks at no declaration
      {"EUC-KR, -c", "<html><head>" + contentType + korean, {"-c"}, "", latin1},
  };
  for (const Case& c : cases) {
    TarvoDirectory tarvo;
    tarvo.write("a.htm", c.page);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-n", "-p", "a.htm"});
    fixtures::ProgramResult result = tarvo.run(arguments);
    ASSERT_EQ(result.exitCode, 0) << c.what << result.out;
    if (c.warning.empty()) {
      EXPECT_EQ(result.out.find("warning"), std::string::npos) << c.what << result.out;
    } else {
      EXPECT_NE(result.out.find("  - a.htm\n" + fixtures::warning(c.warning)), std::string::npos)
          << c.what << result.out;
    }
    EXPECT_EQ(resource(tarvo, 15001), c.text) << c.what;
  }
}

}  // namespace
