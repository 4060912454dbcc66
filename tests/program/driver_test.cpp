// The driver through the real binary: banner, usage, options, messages and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fixtures/program_runner.h"
#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;

namespace {

// Google Test builds a new fixture object for each TEST_F, so a test starts in a fresh temporary
// directory and leaves nothing for the next one. Within one test, the files it writes and its runs
// share that directory.
class Driver : public ::testing::Test {
 protected:
  // Relative names in the arguments, such as ids.lst or host, are found in the fixture's
  // directory. No environment is passed; tests that need one use TarvoDirectory instead.
  fixtures::ProgramResult run(const std::vector<std::string>& arguments) {
    return fixtures::runProgram(directory.path(), arguments);
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    fixtures::writeFile(directory.path() / name, bytes);
  }
  fixtures::TemporaryDirectory directory;
};

// Compared byte for byte with the program's output, so a change of wording or spacing there must
// be made here too. The usage goes to standard output with exit code 0, whether it is reached by
// no arguments, --help or a `?' among the option letters.
const std::string kUsage =
    "Usage: PAGEPAK [-i html] [-s id] [-b bytes] [-npavfmcr] [-o res] [-d dir] [-l list] files ...\n"
    "\n"
    "-i index.html     Which file to use as index (default: index.htm, or generated)\n"
    "-s id             Index gets this Id (default: 15000)\n"
    "-b bytes          Split pages over this many bytes (default: 65000)\n"
    "-n                Don't register file with Tarvo\n"
    "-p                Don't register new index page for Tarvo\n"
    "-a                Don't process named anchors (needed for Tarvo 1.0.6 and before)\n"
    "-d dir            Set Tarvo directory (default: current)\n"
    "-o file.res       Name of output file (default: pagepak.res)\n"
    "-l file.ini       Read Id number assignments from file\n"
    "-v                Verbose operation\n"
    "-f                Force operation (ignore some errors)\n"
    "-m                Read every page as modern HTML (HTML5, UTF-8)\n"
    "-c                Read every page as classic HTML (as PAGEPAK always did)\n"
    "-r                Keep only the main content of modern pages (reader view)\n"
    "\n"
    "Reports, questions and feedback are welcome at <pagepak@example.org>\n";

std::string fatal(const std::string& message) { return "PAGEPAK: " + message + "\n"; }

// A faulty command line: the message, then where the options are explained.
std::string commandLineError(const std::string& message) {
  // For an unknown letter and for an option whose argument is missing. A bad value, such as `-s
  // abc', and a run without file names give the plain fatal line, without this hint.
  return fatal(message) + "Try `pagepak --help' for the options.\n";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one byte after the last hit, so overlapping hits count: "aa" occurs twice
  // in "aaa". The manual test needs this, because its pattern begins and ends with a line feed,
  // and two entries in direct succession share one.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST_F(Driver, WithoutArgumentsShowsTheUsage) {
  fixtures::ProgramResult result = run({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kBanner + kUsage);
  EXPECT_EQ(result.err, "");
}

// --help prints the banner and the usage, exactly as a run without arguments does, while --version
// prints its one line without the banner.
TEST_F(Driver, HelpAndVersionAnswerAndEnd) {
  fixtures::ProgramResult help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, kBanner + kUsage);
  fixtures::ProgramResult version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "PAGEPAK v0.21\n");
  EXPECT_EQ(help.err + version.err, "");
}

// Standard output is compared whole, so a case also proves that nothing follows the first error,
// and that a warning such as the one for 14999 comes before it.
TEST_F(Driver, OptionErrorsEndTheRunAtOnce) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;  // after the banner
  };
  // Letters are read from left to right until one ends the run: `-vx' accepts v and stops at x,
  // and `-n?x' shows the usage before x is seen. `-ID' shows that capitals work as options and
  // that the rest of the word is not the argument: i wants the next word, and there is none. The
  // word after -s is its value even when it begins with a dash, so -5 is out of range, not an
  // unknown option.
  const Case cases[] = {
      {{"-"}, 1, fatal("No file names specified.")},
      {{"-vx", "a.htm"}, 1, commandLineError("Invalid option `x'.")},
      {{"-X"}, 1, commandLineError("Invalid option `X'.")},
      // Only the whole words --help and --version, first, are answered.
      {{"-h"}, 1, commandLineError("Invalid option `h'.")},
      {{"--HELP"}, 1, commandLineError("Invalid option `-'.")},
      {{"a.htm", "--version"}, 1, commandLineError("Invalid option `-'.")},
      {{"-v?"}, 0, kUsage},
      {{"-n?x"}, 0, kUsage},
      {{"a.htm", "-o"}, 1, commandLineError("`-o' expects an argument.")},
      {{"-ID"}, 1, commandLineError("`-i' expects an argument.")},
      {{"-s", "0"}, 1, fatal("Argument to `-s' has an impossible value (must be 1 to 32767).")},
      {{"-s", "-5"}, 1, fatal("Argument to `-s' has an impossible value (must be 1 to 32767).")},
      {{"-s", "40000"}, 1, fatal("Argument to `-s' has an impossible value (must be 1 to 32767).")},
      {{"-s", "abc"}, 1, fatal("Argument to `-s' is not a number.")},
      {{"-s", "12x"}, 1, fatal("Argument to `-s' is not a number.")},
      {{"-s", "15000 "}, 1, fatal("Argument to `-s' is not a number.")},
      {{"-s", ""}, 1, fatal("Argument to `-s' is not a number.")},
      {{"-s", "14999"}, 1,
       "PAGEPAK: warning: Argument to `-s' outside reserved range.\n" + fatal("No file names specified.")},
      {{"-l", "missing.lst"}, 1, fatal("Can't open Id assignment file `missing.lst'") +
                                             fatal("missing.lst: No such file or directory")},
  };
  for (const Case& c : cases) {
    fixtures::ProgramResult result = run(c.arguments);
    std::string shown = c.arguments.empty() ? "" : c.arguments[0];
    EXPECT_EQ(result.exitCode, c.exitCode) << shown;
    EXPECT_EQ(result.out, kBanner + c.out) << shown;
  }
}

TEST_F(Driver, VerboseListsIdsAndTheOutput) {
  std::filesystem::create_directory(directory.path() / "host");
  // The $ marks a hexadecimal number: $3A98 is 15000, the default base. The last letter of a group
  // may take the next word as its argument, and options may still follow file names. The pages get
  // 15001 and 15002 in command-line order, not sorted by name.
  fixtures::ProgramResult result = run({"-fvs", "$3A98", "b.htm", "a.htm", "-d", "host", "-O", "out.res"});
  EXPECT_NE(result.out.find("\xFE Id assignments:\n  - 15001: b.htm\n  - 15002: a.htm\n"
                            "\xFE Target directory: host\\\n\xFE Output file: host\\out.res\n"),
            std::string::npos)
      << result.out;
  // 15000 lies inside the reserved range, so the hexadecimal form must not set off the warning
  // that 14999 gets.
  EXPECT_EQ(result.out.find("warning: Argument to `-s'"), std::string::npos);
}

TEST_F(Driver, OptionArgumentsAreNeverOptions) {
  // Here o takes the word -v as the output file's name, so verbose mode stays off and no Id list
  // appears.
  fixtures::ProgramResult result = run({"-fo", "-v", "a.htm"});
  EXPECT_EQ(result.out.find("Id assignments"), std::string::npos) << "-v was taken as an option";

  // Two letters of one group that want arguments take the following words in the order of the
  // letters: o gets x.res and i gets main.htm. Just a.htm is left as an input.
  result = run({"-fvoi", "x.res", "main.htm", "a.htm"});
  // main.htm is no input: -i appends it after a.htm.
  EXPECT_NE(result.out.find("  - 15001: a.htm\n  - 15000: main.htm\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\xFE Output file: x.res\n"), std::string::npos) << result.out;
}

TEST_F(Driver, DirectoryOptionGetsItsSeparator) {
  struct Case {
    const char* argument;
    const char* shown;
  };
  // c: needs no directory of that name: its files are c:qx.res and so on, here.
  std::filesystem::create_directory(directory.path() / "host");
  // A backslash is added to host alone: c: and host/ already end in a character that can stand
  // before a file name.
  for (const Case& c : {Case{"c:", "c:"}, Case{"host", "host\\"}, Case{"host/", "host/"}}) {
    fixtures::ProgramResult result = run({"-fv", "-d", c.argument, "a.htm"});
    EXPECT_NE(result.out.find(std::string("\xFE Target directory: ") + c.shown + "\n"), std::string::npos)
        << result.out;
  }
  fixtures::ProgramResult result = run({"-fv", "a.htm"});
  EXPECT_EQ(result.out.find("Target directory"), std::string::npos);
  EXPECT_NE(result.out.find("\xFE Output file: pagepak.res\n"), std::string::npos);
}

TEST_F(Driver, ListFileAssignsIdsAndWarns) {
  // A `;' starts a comment, a `*' after the number marks a contents page, and byte 0x1A ends the
  // file, so ignored.htm never shows up. The literal is split after \x1A because a hex escape
  // would otherwise swallow the digits that follow. Files with an impossible number stay in the
  // list and get one from the counter, top.htm keeps 32767 despite its warning, and the second
  // line for intro.htm is dropped in favour of 15010. $3A9C is 15004.
  writeFile("ids.lst",
            "; Id assignments\r\n"
            "15010 intro.htm ; start page\r\n"
            "15000* main.htm\n"
            "15001*\r\n"
            "abc foo.htm\r"
            "foo.htm\r\n"
            "0 zero.htm\r\n"
            "70000 big.htm\r\n"
            "32767 top.htm\r\n"
            "15011 intro.htm\r\n"
            "$3A9C* hex.htm\r\n"
            "\x1A" "15099 ignored.htm\r\n");
  // No file name is given, so the pages come from the list alone. With -f the absent QX.RES is a
  // warning and the run gets as far as the Id list.
  fixtures::ProgramResult result = run({"-fv", "-l", "ids.lst"});
  const std::string expected =
      "\xFE Loading Id assignments\n"
      // Each says which line it is about (CR LF, LF and CR all end a line).
      "PAGEPAK: warning: Line not understood (line 4): `15001'\n"
      "PAGEPAK: warning: Line not understood (line 5): `abc foo.htm'\n"
      "PAGEPAK: warning: Line not understood (line 6): `foo.htm'\n"
      "PAGEPAK: warning: Impossible Id value (line 7) for file zero.htm\n"
      "PAGEPAK: warning: Impossible Id value (line 8) for file big.htm\n"
      "PAGEPAK: warning: Id value for file top.htm outside reserved range\n"
      "PAGEPAK: warning: File intro.htm has already an Id number assigned\n"
      "PAGEPAK: warning: List file also specifies a section contents page\n"
      "PAGEPAK: warning: Multiple section contents pages specified in list file\n"
      "PAGEPAK: warning: Can't open QX.RES -- continuing anyway.\n"
      "\xFE Id assignments:\n"
      "  - 15010: intro.htm\n"
      "  - 15000: main.htm\n"
      // The counter passes over the numbers that the list file gave.
      "  - 15001: zero.htm\n"
      "  - 15002: big.htm\n"
      "  - 32767: top.htm\n"
      "  - 15004: hex.htm\n";
  // Searched for as one string, so the order of the messages and the absence of others between
  // them are checked as well.
  EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
}

TEST_F(Driver, IndexPageAndCounter) {
  // Without -i an input index.html is the index page and gets the base Id.
  fixtures::ProgramResult result = run({"-fv", "a.htm", "index.html", "b.htm"});
  // The index page does not use up a number of the counter: b.htm follows a.htm with 15002
  // although index.html stands between them.
  EXPECT_NE(result.out.find("  - 15001: a.htm\n  - 15000: index.html\n  - 15002: b.htm\n"),
            std::string::npos)
      << result.out;

  // -i names a file that is not an input: it is added last and still gets the base Id.
  result = run({"-fv", "-i", "extra.htm", "a.htm"});
  EXPECT_NE(result.out.find("  - 15001: a.htm\n  - 15000: extra.htm\n"), std::string::npos) << result.out;

  // These two runs pin the upper edge of the reserved range. A base of 16999 makes the first page
  // 17000, which is outside: the run warns but still assigns it. A base of 16998 gives 16999, the
  // last number inside, and no warning.
  result = run({"-fv", "-s", "16999", "a.htm"});
  EXPECT_NE(result.out.find("PAGEPAK: warning: Argument to `-s' too big for this file set.\n"
                            "PAGEPAK: warning:   Id numbers outside reserved range assigned.\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  - 17000: a.htm\n"), std::string::npos);

  result = run({"-fv", "-s", "16998", "a.htm"});
  EXPECT_EQ(result.out.find("too big"), std::string::npos) << result.out;

  // The index page a.htm takes 32767, the highest Id, so b.htm would need 32768. That is fatal,
  // and -f does not turn it into a warning.
  result = run({"-f", "-s", "32767", "-i", "a.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find(fatal("Argument to `-s' is too big for this file set.")), std::string::npos)
      << result.out;
}

TEST(Console, StandardOutputIsUtf8WhenTheLocaleIs) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "a Windows console has no locale variables";
  fixtures::TarvoDirectory tarvo;
  // A Latin-1 title (é becomes the code page 437 byte 0x82) and a UTF-8 file name.
  tarvo.write("caf\xC3\xA9.htm", "<title>Caf\xE9</title><body>Text</body>");
  struct Case {
    fixtures::Environment environment;
    std::string converting;  // the progress line
    std::string title;
  };
  // The bullet is byte 0xFE in code page 437, the black square U+25A0, which is E2 96 A0 in UTF-8.
  // The file name is UTF-8 already and must come out unchanged in both forms; converting it like
  // the title would garble it.
  const std::string utf8Converting = "\xE2\x96\xA0 Converting:\n  - caf\xC3\xA9.htm\n";
  const std::string dosConverting = "\xFE Converting:\n  - caf\xC3\xA9.htm\n";
  // The locale variables rank LC_ALL, then LC_CTYPE, then LANG. Cases about a lower one therefore
  // unset LC_ALL, so that a value from the tester's own environment cannot decide the result.
  const Case cases[] = {
      {{{"LC_ALL", "C.UTF-8"}}, utf8Converting, "    Title: Caf\xC3\xA9\n"},
      {{{"LC_ALL", std::nullopt}, {"LANG", "en_US.utf8"}}, utf8Converting, "    Title: Caf\xC3\xA9\n"},
      {{{"LC_ALL", std::nullopt}, {"LC_CTYPE", "de_DE.UTF-8"}}, utf8Converting,
       "    Title: Caf\xC3\xA9\n"},
      // The C locale keeps the bytes of the DOS program, whatever LANG says.
      {{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, dosConverting, "    Title: Caf\x82\n"},
      {{{"LC_ALL", std::nullopt}, {"LC_CTYPE", "C"}, {"LANG", "C.UTF-8"}}, dosConverting,
       "    Title: Caf\x82\n"},
  };
  for (const Case& c : cases) {
    // Standard output is a file here, never a terminal.
    fixtures::ProgramResult result = tarvo.run({"-nv", "caf\xC3\xA9.htm"}, c.environment);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find(c.converting + c.title), std::string::npos) << result.out;
  }
}

TEST(Console, ControlBytesOfTitlesAndNamesAreShownNotObeyed) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "a Windows console shows control bytes as characters";
  fixtures::TarvoDirectory tarvo;
  // A title that would set the terminal's window title and clear its line, and a name in
  // qx-res.cfg that would clear the screen.
  tarvo.write("a.htm", "<title>\x1B]0;OWNED\x07\x1B[2K</title><body>Text</body>");
  tarvo.write("qx-res.cfg", "bad\x1B[2J\x7F.res\r\n");
  // Caret notation: a control byte is shown as ^ and the character 0x40 above it, so 0x1B becomes
  // ^[ and 0x07 becomes ^G, while 0x7F is ^?. The sequence 1B 5B 32 4B thus reads ^[[2K, where the
  // second bracket is the title's own.
  const std::string shownTitle = "    Title: ^[]0;OWNED^G^[[2K\n";
  const std::string shownName = "Can't open additional resource file `bad^[[2J^?.res'\n";
  struct Case {
    const char* what;
    std::function<fixtures::ProgramResult()> run;
    std::string title;
    std::string name;
  };
  // The cases differ in how the program is started, so each holds a function. They share one
  // directory and convert the same page again; the viewer check at the end reads what the last of
  // them left.
  const Case cases[] = {
      {"a file in the UTF-8 form", [&] { return tarvo.run({"-nv", "a.htm"}, {{"LC_ALL", "C.UTF-8"}}); },
       shownTitle, shownName},
      {"a terminal in the C locale",
       [&] { return fixtures::runOnTerminal(tarvo.path(), {"-nv", "a.htm"}); }, shownTitle, shownName},
      // The bytes of the DOS program: what a script reads stays as it was.
      {"a file in the C locale", [&] { return tarvo.run({"-nv", "a.htm"}); },
       "    Title: \x1B]0;OWNED\x07\x1B[2K\n", "Can't open additional resource file `bad\x1B[2J\x7F.res'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::ProgramResult result = c.run();
    // An additional resource file that cannot be opened is reported, but the run goes on and
    // succeeds.
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find(c.title), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(c.name), std::string::npos) << result.out;
  }
  // The page bytes keep the title as it came: the section contents page lists it.
  EXPECT_NE(fixtures::resource(tarvo, 15000).find("\x1B]0;OWNED\x07\x1B[2K"), std::string::npos);

  // The viewer's warnings on standard error, in the UTF-8 form.
  fixtures::ProgramResult viewed = fixtures::runViewer(tarvo.path(), {"--list"}, {{"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(viewed.exitCode, 0) << viewed.err;
  EXPECT_NE(viewed.err.find(shownName), std::string::npos) << viewed.err;
  // Not one raw escape byte may reach standard error, wherever in the output it might stand.
  EXPECT_EQ(viewed.err.find('\x1B'), std::string::npos) << viewed.err;
}

TEST(Manual, EveryOptionOfTheUsageTextIsInTheManualPage) {
  fixtures::TemporaryDirectory directory;
  fixtures::ProgramResult usage = fixtures::runProgram(directory.path(), {"--help"});
  const std::string manual = fixtures::readFile(fixtures::sourceFile("man/pagepak.1"));
  std::vector<char> letters;
  std::size_t at = 0;
  // An option's line is known by a dash right after a line feed, which leaves out the synopsis
  // line, where the dashes stand further in. The letter is two bytes after the line feed.
  while ((at = usage.out.find("\n-", at)) != std::string::npos) {
    letters.push_back(usage.out[at + 2]);
    at += 2;
  }
  // Guards the loop below, which would pass without checking anything if the usage changed its
  // layout and no letters were found. The present text has 14.
  EXPECT_GE(letters.size(), 12u) << usage.out;
  for (char letter : letters) {
    // An option's entry, once: ".B \-n" alone, or ".BI \-d " with its argument, after ".TP".
    const std::string entry = std::string("\\-") + letter;
    // The sum must be exactly one: zero means that the option has no entry, two that it is
    // described twice, perhaps once in each form.
    EXPECT_EQ(occurrences(manual, "\n.TP\n.B " + entry + "\n") +
                  occurrences(manual, "\n.TP\n.BI " + entry + " "),
              1u)
        << "-" << letter << " has no entry of its own in man/pagepak.1";
    // And in the synopsis, alone or in the group of letters without an argument.
    const std::size_t synopsis = manual.find(".SH SYNOPSIS"), end = manual.find(".SH DESCRIPTION");
    const std::string head = manual.substr(synopsis, end - synopsis);
    const std::size_t group = head.find(".RB [ \\-n");
    // Must stop the test here: with npos, the offsets in the next line would wrap round and cut
    // out an unrelated piece of text.
    ASSERT_NE(group, std::string::npos) << head;
    // Seven bytes past the match begins the text after the backslash, and it runs to the next
    // space: ".RB [ \-npa ]" would give "-npa".
    const std::string groupLetters = head.substr(group + 7, head.find(' ', group + 7) - group - 7);
    EXPECT_TRUE(head.find(".RB [ " + entry + "\n") != std::string::npos ||
                groupLetters.find(letter) != std::string::npos)
        << "-" << letter << " is not in the synopsis";
  }
  // The example names the demo where the installation puts it, not one fixed prefix.
  EXPECT_NE(manual.find("cp \\-r @DOCDIR@/examples/tarvo tarvo"), std::string::npos);
  // The page is read from the source tree, where @DOCDIR@ is still a placeholder, so a fixed path
  // here would mean that someone wrote it in by hand.
  EXPECT_EQ(manual.find("/usr/share/doc/pagepak"), std::string::npos);
}
