// Stopped runs and runs side by side, through the real binary. A run is held up part-way
// through a large page set (its standard output is a pipe that nobody reads), then stopped by
// a signal or met by a second run. A stop removes the run's temporary files and leaves the
// previous output and qx-res.cfg as they were; a kill leaves one temporary file, which the
// next run removes; a second run in the same Tarvo directory ends at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
namespace fs = std::filesystem;

namespace {

// A Tarvo directory with a page set whose progress lines are many times what the pipe of a
// held-up run holds, and the output and registration of a first, complete run of it.
struct LargeSet {
  LargeSet() {
    for (int i = 0; i < 1500; ++i) {
      std::string name = "page" + std::to_string(10000 + i) + std::string(140, 'p') + ".htm";
      tarvo.write(name, "<title>Page</title><body>Text of a page, <b>one</b> of many.");
      pages.push_back(name);
    }
    fixtures::ProgramResult first = tarvo.run(pages);
    if (first.exitCode != 0) ADD_FAILURE() << first.out;
    completeOut = first.out;
    output = tarvo.read("pagepak.res");
    registration = tarvo.read("qx-res.cfg");
  }

  // The previous output and qx-res.cfg are whole, and no temporary file is left.
  void expectAsBefore() const {
    EXPECT_EQ(tarvo.read("pagepak.res"), output);
    EXPECT_EQ(tarvo.read("qx-res.cfg"), registration);
    EXPECT_EQ(fixtures::hiddenEntries(tarvo.path()), std::vector<std::string>{});
  }

  bool holdsATemporaryFile() const {
    for (const std::string& name : fixtures::hiddenEntries(tarvo.path())) {
      if (name.starts_with(".pagepak-")) return true;
    }
    return false;
  }

  TarvoDirectory tarvo;
  std::vector<std::string> pages;
  std::string completeOut;
  std::string output;
  std::string registration;
};

const std::string kInUse = std::string(kBanner) + "PAGEPAK: Tarvo's directory is in use by another run.\n";

}  // namespace

TEST(StoppedRuns, AStopRemovesTheTemporaryFilesAndWritesNothingMore) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX signals and locks";
  LargeSet set;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    fixtures::StartedProgram run(set.tarvo.path(), set.pages);
    ASSERT_TRUE(run.waitUntilHeldUp());
    EXPECT_TRUE(set.holdsATemporaryFile()) << "the new output is being written";
    run.signal(number);
    fixtures::ProgramResult result = run.finish();
    EXPECT_EQ(result.signal, 0) << "the program ended itself";
    EXPECT_EQ(result.exitCode, 128 + number);
    // What it wrote is what a complete run writes, up to where it was stopped.
    EXPECT_LT(result.out.size(), set.completeOut.size());
    EXPECT_TRUE(set.completeOut.starts_with(result.out));
    EXPECT_EQ(result.err, "");
    set.expectAsBefore();
  }
}

TEST(StoppedRuns, AStopDuringABackquotedCommandRemovesItsOutputFile) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX signals and locks";
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  // The command's output goes to a temporary file in TMPDIR (TEMP is unset), here Tarvo's
  // directory.
  fixtures::StartedProgram run(tarvo.path(), {"`echo a.htm; sleep 3`"}, {{"TMPDIR", tarvo.path()}});
  for (int wait = 0; wait < 2000 && fixtures::hiddenEntries(tarvo.path()).empty(); ++wait) {
    usleep(1000);
  }
  ASSERT_EQ(fixtures::hiddenEntries(tarvo.path()).size(), 1u);
  run.signal(SIGTERM);
  fixtures::ProgramResult result = run.finish();
  EXPECT_EQ(result.exitCode, 128 + SIGTERM);
  EXPECT_EQ(result.out, "");  // stopped before the banner
  EXPECT_EQ(fixtures::hiddenEntries(tarvo.path()), std::vector<std::string>{});
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm"}));
}

TEST(StoppedRuns, AKilledRunsTemporaryFileIsRemovedByTheNextRun) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX signals and locks";
  LargeSet set;
  {
    fixtures::StartedProgram run(set.tarvo.path(), set.pages);
    ASSERT_TRUE(run.waitUntilHeldUp());
    run.signal(SIGKILL);
    fixtures::ProgramResult killed = run.finish();
    EXPECT_EQ(killed.signal, SIGKILL);
  }
  EXPECT_EQ(set.tarvo.read("pagepak.res"), set.output);
  ASSERT_EQ(fixtures::hiddenEntries(set.tarvo.path()).size(), 1u);

  // Besides the killed run's file, entries that only look like one, which stay.
  set.tarvo.write(".pagepak-Ab12cD34", "stale, eight letters and digits");
  for (const char* name : {".pagepak-abc12", ".pagepak-abc123456", ".pagepak-ab_123", ".pagepak-"}) {
    set.tarvo.write(name, "not a temporary file");
  }
  fs::create_directory(set.tarvo.file(".pagepak-dir123"));
  set.tarvo.write("kept.txt", "a link's target");
  fs::create_symlink("kept.txt", set.tarvo.file(".pagepak-lnk123"));

  fixtures::ProgramResult result = set.tarvo.run({"-n", set.pages[0]});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  std::vector<std::string> left = fixtures::hiddenEntries(set.tarvo.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".pagepak-", ".pagepak-ab_123", ".pagepak-abc12",
                                            ".pagepak-abc123456", ".pagepak-dir123", ".pagepak-lnk123"}));
  EXPECT_EQ(set.tarvo.read("kept.txt"), "a link's target");
}

TEST(StoppedRuns, ASecondRunInTheSameDirectoryEndsAtOnce) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX signals and locks";
  LargeSet set;
  fixtures::StartedProgram first(set.tarvo.path(), set.pages);
  ASSERT_TRUE(first.waitUntilHeldUp());

  // From another working directory, naming the same Tarvo directory.
  fixtures::TemporaryDirectory elsewhere;
  fixtures::writeFile(elsewhere.path() / "b.htm", "<body>b");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-d", set.tarvo.path(), "-o", "other.res", "b.htm"},
        {"-d", set.tarvo.path() + "/", "-l", "missing.lst"}}) {
    fixtures::ProgramResult second = fixtures::runProgram(elsewhere.path(), arguments);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, kInUse);
  }
  EXPECT_FALSE(set.tarvo.exists("other.res"));

  fixtures::ProgramResult result = first.finish();
  EXPECT_EQ(result.exitCode, 0);
  // The first run of the two found the output registered by the set's own first run.
  const std::string registering = "\xFE Registering file with Tarvo\n";
  ASSERT_TRUE(set.completeOut.ends_with(registering));
  EXPECT_EQ(result.out, set.completeOut.substr(0, set.completeOut.size() - registering.size()) +
                            "\xFE Output file pagepak.res is already registered with Tarvo\n");
  // Once the first run has ended, the directory is free again.
  fixtures::ProgramResult later =
      fixtures::runProgram(elsewhere.path(), {"-d", set.tarvo.path(), "-o", "other.res", "b.htm"});
  EXPECT_EQ(later.exitCode, 0) << later.out;
  EXPECT_EQ(set.tarvo.read("qx-res.cfg"),
            set.registration + "other.res        ; Pages generated by PAGEPAK\r\n");
}

TEST(StoppedRuns, TwoRunsStartedTogetherNeverShareTheDirectory) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX signals and locks";
  LargeSet set;
  std::vector<std::string> withA = {"-o", "a.res"}, withB = {"-o", "b.res"};
  withA.insert(withA.end(), set.pages.begin(), set.pages.end());
  withB.insert(withB.end(), set.pages.begin(), set.pages.end());
  fixtures::StartedProgram a(set.tarvo.path(), withA);
  fixtures::StartedProgram b(set.tarvo.path(), withB);
  // The one that holds the directory is held up by its output; the other ends at once.
  bool aHeld = a.waitUntilHeldUp();
  bool bHeld = b.waitUntilHeldUp();
  EXPECT_NE(aHeld, bHeld);
  fixtures::ProgramResult resultA = a.finish();
  fixtures::ProgramResult resultB = b.finish();
  const fixtures::ProgramResult& winner = aHeld ? resultA : resultB;
  const fixtures::ProgramResult& loser = aHeld ? resultB : resultA;
  EXPECT_EQ(winner.exitCode, 0);
  EXPECT_EQ(loser.exitCode, 1);
  EXPECT_EQ(loser.out, kInUse);
  const std::string won = aHeld ? "a.res" : "b.res";
  EXPECT_TRUE(set.tarvo.exists(won));
  EXPECT_FALSE(set.tarvo.exists(aHeld ? "b.res" : "a.res"));
  EXPECT_EQ(set.tarvo.read("qx-res.cfg"),
            set.registration + won + "        ; Pages generated by PAGEPAK\r\n");
  EXPECT_EQ(fixtures::hiddenEntries(set.tarvo.path()), std::vector<std::string>{});
}
