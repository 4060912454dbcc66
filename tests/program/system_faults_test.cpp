// Failing disks and directories: the real binary with system calls that fail (made to fail by
// strace, or on files that cannot be read). A read that fails ends the run with its message,
// like a write that fails; a directory that cannot be listed is never taken for one without
// the file looked for. Either way the previous output and qx-res.cfg stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::warning;

namespace {

// A Tarvo directory in which a first run has left its output and registered it.
struct AfterARun {
  explicit AfterARun(const std::string& page) {
    tarvo.write("a.htm", "<body>Page a");
    tarvo.write("big.htm", page);
    if (tarvo.run({"a.htm", "big.htm"}).exitCode != 0) ADD_FAILURE() << "the first run failed";
    previousOutput = tarvo.read("pagepak.res");
    previousRegistration = tarvo.read("qx-res.cfg");
  }

  TarvoDirectory tarvo;
  std::string previousOutput;
  std::string previousRegistration;
};

// A page of more than three read buffers: its reading starts with a Latin-1 letter (which
// settles at once that it is no UTF-8) or is plain ASCII (read once over for the check).
std::string longPage(const std::string& first) {
  std::string page = "<title>Long</title><body>" + first + "\n";
  for (int i = 0; i < 700; ++i) page += "<p>Paragraph " + std::to_string(i) + " of some words.\n";
  return page + "<p>The end.";
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(SystemFaults, AReadErrorInAPageEndsTheRunAndKeepsThePreviousOutput) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "strace runs POSIX programs";
  for (const std::string first : {"Caf\xE9", "Cafe"}) {
    SCOPED_TRACE(first);
    AfterARun previous(longPage(first));
    const TarvoDirectory& tarvo = previous.tarvo;
    // The page is changed, so that a run that stores it whole stores something new.
    const std::string page = longPage(first) + " New.";
    tarvo.write("big.htm", page);
    const std::vector<std::string> entriesBefore = tarvo.entries();
    const std::string traced = std::filesystem::canonical(tarvo.file("big.htm")).string();
    int failedRuns = 0;
    // Each read of the page in turn fails, until the failure falls after the last read.
    for (int call = 1; call <= 12; ++call) {
      SCOPED_TRACE("read " + std::to_string(call) + " fails");
      fixtures::ProgramResult result = fixtures::runWithFault(
          tarvo.path(), "read:error=EIO:when=" + std::to_string(call), traced,
          {"a.htm", "big.htm"});
      if (result.exitCode == 0) {
        // The failed read was read again (the first, before the check of the whole page), or
        // there was none: the page is whole.
        EXPECT_FALSE(holds(result.out, "PAGEPAK: ")) << result.out;
        EXPECT_TRUE(holds(fixtures::resource(tarvo, 15002), "The end. New.\n"));
      } else {
        ++failedRuns;
        EXPECT_EQ(result.exitCode, 1);
        // The first read looks for a refresh in the head, before any page is converted.
        EXPECT_TRUE(result.out.ends_with("\nPAGEPAK: Error reading file `big.htm'\n"
                                         "PAGEPAK: big.htm: Input/output error\n"))
            << result.out;
        EXPECT_EQ(tarvo.read("pagepak.res"), previous.previousOutput);
      }
      EXPECT_EQ(tarvo.read("qx-res.cfg"), previous.previousRegistration);
      EXPECT_EQ(tarvo.entries(), entriesBefore);
      // Put back as the first run left it.
      tarvo.write("pagepak.res", previous.previousOutput);
    }
    EXPECT_GE(failedRuns, 2);
  }
}

TEST(SystemFaults, APageThatSendsTheReaderOnAndFailsToBeReadEndsTheRun) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "strace runs POSIX programs";
  // moved.htm only sends the reader on to b.htm: it gets no page, and a's link leads to b.
  // Read short, or not opened when it is looked at, its head would hide the refresh and the
  // page would become a page of its own.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<title>A</title><body>See <a href=\"moved.htm\">moved</a>");
  tarvo.write("b.htm", "<title>B</title><body>Page b");
  tarvo.write("moved.htm",
              "<html><head><meta http-equiv=\"refresh\" content=\"0; url=b.htm\"></head>"
              "<body>Moved to <a href=\"b.htm\">b</a></body></html>");
  const std::vector<std::string> arguments = {"a.htm", "moved.htm", "b.htm"};
  ASSERT_EQ(tarvo.run(arguments).exitCode, 0);
  const std::string output = tarvo.read("pagepak.res");
  const std::string registration = tarvo.read("qx-res.cfg");
  ASSERT_EQ(fixtures::parseRz(output).entries.size(), 4u);  // a, b, the contents pages
  const std::vector<std::string> entriesBefore = tarvo.entries();
  const std::string traced = std::filesystem::canonical(tarvo.file("moved.htm")).string();
  struct Fault {
    std::string call;
    std::string traced;  // an open is known by the path as the program gives it
    std::string message;
  };
  const Fault faults[] = {
      {"read:error=EIO", traced,
       "PAGEPAK: Error reading file `moved.htm'\nPAGEPAK: moved.htm: Input/output error\n"},
      {"openat:error=EMFILE", "moved.htm",
       "PAGEPAK: Can't open file moved.htm\nPAGEPAK: moved.htm: Too many open files\n"},
  };
  for (const Fault& fault : faults) {
    int failedRuns = 0;
    for (int call = 1; call <= 4; ++call) {
      SCOPED_TRACE(fault.call + " " + std::to_string(call));
      fixtures::ProgramResult result = fixtures::runWithFault(
          tarvo.path(), fault.call + ":when=" + std::to_string(call), fault.traced, arguments);
      if (result.exitCode != 0) {
        ++failedRuns;
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.ends_with(fault.message)) << result.out;
      }
      // Either way the output is the one a run without faults writes.
      EXPECT_EQ(tarvo.read("pagepak.res"), output);
      EXPECT_EQ(tarvo.read("qx-res.cfg"), registration);
      EXPECT_EQ(tarvo.entries(), entriesBefore);
    }
    EXPECT_GE(failedRuns, 1) << fault.call;
  }
}

TEST(SystemFaults, AnInputThatCannotBeReadAtAllEndsTheRun) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "a file of Linux's /proc";
  // Reading a process's memory at its start fails: the page there is never mapped.
  struct Case {
    const char* what;
    std::string link;
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a page", "c.htm", {"a.htm", "c.htm"},
       "PAGEPAK: Error reading file `c.htm'\nPAGEPAK: c.htm: Input/output error"},
      {"the list file", "ids.lst", {"-l", "ids.lst", "a.htm"},
       "PAGEPAK: Error reading file `ids.lst'\nPAGEPAK: ids.lst: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AfterARun previous("<body>Page b");
    const TarvoDirectory& tarvo = previous.tarvo;
    std::filesystem::create_symlink("/proc/self/mem", tarvo.file(c.link));
    const std::vector<std::string> entriesBefore = tarvo.entries();
    fixtures::ProgramResult result = tarvo.run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.ends_with("\n" + c.message + "\n")) << result.out;
    EXPECT_EQ(tarvo.read("pagepak.res"), previous.previousOutput);
    EXPECT_EQ(tarvo.read("qx-res.cfg"), previous.previousRegistration);
    EXPECT_EQ(tarvo.entries(), entriesBefore);
  }
}

TEST(SystemFaults, ADirectoryThatCannotBeListedLeavesQxResCfgAlone) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "strace runs POSIX programs";
  // QX-RES.CFG in capitals, as copied from DOS, holds two help sets. The run looks for
  // qx-res.cfg (and, without -f, for qx.res) in every letter case: that takes a listing.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  const std::string registration =
      "; Tarvo Resource Configuration File\r\none.res        ; One\r\ntwo.res        ; Two\r\n";
  std::filesystem::remove(tarvo.file("QX.RES"));
  tarvo.write("QX-RES.CFG", registration);
  tarvo.write("pagepak.res", "old output");
  // Every listing fails part-way, as on a failing disk.
  fixtures::ProgramResult result =
      fixtures::runWithFault(tarvo.path(), "getdents64:error=EIO", "", {"-f", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with("\xFE Registering file with Tarvo\n" +
                                   warning("Error reading file `qx-res.cfg'.")))
      << result.out;
  EXPECT_EQ(tarvo.read("QX-RES.CFG"), registration);
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX-RES.CFG", "a.htm", "pagepak.res"}));

  // A new output whose name may be taken in another letter case is not created either.
  result = fixtures::runWithFault(tarvo.path(), "getdents64:error=EIO", "",
                                  {"-f", "-o", "new.res", "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with("\nPAGEPAK: Can't create output file `new.res'\n"
                                   "PAGEPAK: new.res: Input/output error\n"))
      << result.out;
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX-RES.CFG", "a.htm", "pagepak.res"}));

  // Listed, the same directory takes the registration in the file it has.
  result = tarvo.run({"-f", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(tarvo.read("QX-RES.CFG"),
            registration + "pagepak.res        ; Pages generated by PAGEPAK\r\n");
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX-RES.CFG", "a.htm", "pagepak.res"}));
}

}  // namespace
