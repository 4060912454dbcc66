/*
 * Runs the parser on argument lists alone, without touching the disk. One table holds command
 * lines that must be accepted, with the fields they produce, and the other holds refused ones with
 * their exact messages.
 */
#include "view/viewer_options.h"

#include <gtest/gtest.h>

using Action = ViewerOptions::Action;

TEST(ViewerOptions, ReadsActionsFilesAndDirectories) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string hostDirectory;
    std::string file;
    std::string site;
    std::int16_t page;
  };
  // "$2710" is hexadecimal for 10000. With -d T, the file stays "PYTEST.RES", because parsing does
  // not join the two. The --help row passes despite "--bad" and leaves the file empty, since
  // parsing stops at --help.
  const Case cases[] = {
      {{}, Action::Export, "", "pagepak.res", "pagepak-site", 0},
      {{"-d", "tarvo"}, Action::Export, "tarvo/", "tarvo/pagepak.res", "pagepak-site", 0},
      {{"-d", "C:\\TARVO\\", "-o", "out", "x.res"}, Action::Export, "C:\\TARVO\\", "x.res", "out", 0},
      {{"--text", "15002", "x.res"}, Action::Text, "", "x.res", "pagepak-site", 15002},
      {{"--text", "$2710"}, Action::Text, "", "pagepak.res", "pagepak-site", 10000},
      {{"--list", "--", "-odd.res"}, Action::List, "", "-odd.res", "pagepak-site", 0},
      // Without -d, Tarvo's directory is the one that holds the file.
      {{"--list", "T/sub/PYTEST.RES"}, Action::List, "T/sub/", "T/sub/PYTEST.RES", "pagepak-site", 0},
      {{"C:\\TARVO\\x.res"}, Action::Export, "C:\\TARVO\\", "C:\\TARVO\\x.res", "pagepak-site", 0},
      {{"-d", "T", "--text", "11111", "PYTEST.RES"}, Action::Text, "T/", "PYTEST.RES", "pagepak-site", 11111},
      {{"--help", "--bad"}, Action::Help, "", "", "pagepak-site", 0},
      {{"--version"}, Action::Version, "", "", "pagepak-site", 0},
  };
  for (const Case& c : cases) {
    ViewerOptions options;
    std::string error;
    // A refused row ends the whole test and prints the parser's message, as the fields would mean
    // nothing; the EXPECT lines below let the other checks go on.
    ASSERT_TRUE(parseViewerOptions(c.arguments, options, error)) << error;
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.hostDirectory, c.hostDirectory);
    EXPECT_EQ(options.file, c.file);
    EXPECT_EQ(options.siteDirectory, c.site);
    EXPECT_EQ(options.textPage, c.page);
    // No row passes -b, so the default limit must hold in each of them.
    EXPECT_EQ(options.sizeLimit, 65000);
  }
  ViewerOptions options;
  std::string error;
  ASSERT_TRUE(parseViewerOptions({"-b", "32000", "x.res"}, options, error)) << error;
  EXPECT_EQ(options.sizeLimit, 32000);
  EXPECT_EQ(options.file, "x.res");
  EXPECT_EQ(options.listFile, "");
  // Uses the same options object a second time: this passes only because the parser resets it, or
  // "x.res" would count as a second file.
  ASSERT_TRUE(parseViewerOptions({"-l", "ids.ini", "x.res"}, options, error)) << error;
  EXPECT_EQ(options.listFile, "ids.ini");
  EXPECT_EQ(options.file, "x.res");
}

TEST(ViewerOptions, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The numbers lie just outside the limits (0, 1999, 65001) or do not fit a 16-bit Id (40000);
  // "12a" and "32k" show that a number followed by a letter is refused as a whole. The -b messages
  // are built from the part limits, so changing those constants changes the text expected here.
  const Case cases[] = {
      {{"-h"}, "unknown option -h"},
      {{"-o"}, "option -o needs an argument"},
      {{"x.res", "-l"}, "option -l needs an argument"},
      {{"--text"}, "option --text needs an argument"},
      {{"--text", "0"}, "--text expects a page Id from 1 to 32767, not `0'"},
      {{"--text", "40000"}, "--text expects a page Id from 1 to 32767, not `40000'"},
      {{"--text", "12a"}, "--text expects a page Id from 1 to 32767, not `12a'"},
      {{"a.res", "b.res"}, "only one file can be viewed at a time"},
      {{"-b", "1999"}, "-b expects a page size from 2000 to 65000 bytes, not `1999'"},
      {{"-b", "65001"}, "-b expects a page size from 2000 to 65000 bytes, not `65001'"},
      {{"-b", "32k"}, "-b expects a page size from 2000 to 65000 bytes, not `32k'"},
  };
  for (const Case& c : cases) {
    ViewerOptions options;
    std::string error;
    // Only the result and the message are compared; what options holds after a refusal is left
    // open.
    EXPECT_FALSE(parseViewerOptions(c.arguments, options, error));
    EXPECT_EQ(error, c.error);
  }
}
