// Faults met by the real binary: inputs that cannot be read, host files that are not what they
// should be, a QX.RES cut short, texts longer than every limit, and every byte value in a page.
// Each run ends with its own message and exit code, and neither the previous output nor
// qx-res.cfg is ever left damaged. The tests also run as root, who ignores permission bits, so
// every fault here is one that root meets too: a directory, a dangling link or a device where
// a file should be, a device that takes no bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "fixtures/page_text_check.h"
#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;
using fixtures::warning;

namespace {

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The font of the Tarvo directory: 8 pixels for every character but 0.
FontWidths evenFont() {
  FontWidths widths;
  widths.widths[0] = 0;
  return widths;
}

// A Tarvo directory in which a first run has left its output and registered it.
struct AfterARun {
  AfterARun() {
    tarvo.write("a.htm", "<body>Page a");
    tarvo.write("b.htm", "<body>Page b");
    if (tarvo.run({"a.htm", "b.htm"}).exitCode != 0) ADD_FAILURE() << "the first run failed";
    previousOutput = tarvo.read("pagepak.res");
    previousRegistration = tarvo.read("qx-res.cfg");
  }

  // The previous output and qx-res.cfg are as the first run left them, and the run left no
  // file behind: the directory holds what it held before.
  void expectUndamaged(const std::vector<std::string>& entriesBefore) const {
    EXPECT_EQ(tarvo.read("pagepak.res"), previousOutput);
    EXPECT_EQ(tarvo.read("qx-res.cfg"), previousRegistration);
    EXPECT_EQ(tarvo.entries(), entriesBefore);
  }

  TarvoDirectory tarvo;
  std::string previousOutput;
  std::string previousRegistration;
};

struct FatalFault {
  const char* what;
  std::function<void(const TarvoDirectory&)> make;
  std::vector<std::string> arguments;
  std::string message;  // the last lines of standard output
  bool posixOnly = false;  // a device of POSIX
};

TEST(Hardening, AFileThatCannotBeUsedEndsTheRunAndKeepsThePreviousOutput) {
  // The name as the system found it: Windows finds one in any letter case itself.
  const std::string qxRes = fixtures::windowsProgram() ? "qx.res" : "QX.RES";
  const std::vector<FatalFault> faults = {
      {"a directory named like a page, after two pages were written",
       [](const TarvoDirectory& t) { std::filesystem::create_directory(t.file("c.htm")); },
       {"a.htm", "b.htm", "c.htm"},
       "PAGEPAK: Can't open file c.htm\nPAGEPAK: c.htm: A folder that holds no .htm or .html file"},
      {"a link to nothing named like a page",
       [](const TarvoDirectory& t) { std::filesystem::create_symlink("gone.htm", t.file("c.htm")); },
       {"a.htm", "b.htm", "c.htm"},
       "PAGEPAK: Can't open file c.htm\nPAGEPAK: c.htm: No such file or directory"},
      {"a directory named like the list file",
       [](const TarvoDirectory& t) { std::filesystem::create_directory(t.file("ids.lst")); },
       {"-l", "ids.lst", "a.htm"},
       "PAGEPAK: Can't open Id assignment file `ids.lst'\nPAGEPAK: ids.lst: Is a directory"},
      {"a directory named like QX.RES",
       [](const TarvoDirectory& t) {
         std::filesystem::remove(t.file("QX.RES"));
         std::filesystem::create_directory(t.file("QX.RES"));
       },
       {"a.htm"},
       "PAGEPAK: Can't open QX.RES -- abort (use `-f' to continue anyway)\n"
       "PAGEPAK: " + qxRes + ": Is a directory"},
      {"a directory where the output should go",
       [](const TarvoDirectory& t) { std::filesystem::create_directory(t.file("other.res")); },
       {"-o", "other.res", "a.htm"},
       "PAGEPAK: Can't create output file `other.res'\nPAGEPAK: other.res: Is a directory"},
      {"a device that takes no bytes as the output",
       [](const TarvoDirectory&) {},
       {"-o", "/dev/full", "a.htm", "b.htm"},
       "PAGEPAK: Error writing output file -- abort (file will be unusable)\n"
       "PAGEPAK: /dev/full: No space left on device",
       true},
  };
  for (const FatalFault& fault : faults) {
    if (fault.posixOnly && fixtures::windowsProgram()) continue;
    SCOPED_TRACE(fault.what);
    AfterARun previous;
    fault.make(previous.tarvo);
    const std::vector<std::string> entriesBefore = previous.tarvo.entries();
    fixtures::ProgramResult result = previous.tarvo.run(fault.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.ends_with("\n" + fault.message + "\n")) << result.out;
    EXPECT_EQ(result.err, "");
    previous.expectUndamaged(entriesBefore);
  }
}

TEST(Hardening, AQxResCfgThatIsADirectoryIsLeftAlone) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  tarvo.write("b.htm", "<body>Page b");
  std::filesystem::create_directory(tarvo.file("qx-res.cfg"));
  tarvo.write("qx-res.cfg/extra.res", fixtures::buildRz({{11111, "Not a listed file\n"}}));
  fixtures::ProgramResult result = tarvo.run({"a.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 0);
  // Read as a missing file, without a word; the new file cannot take its place.
  EXPECT_EQ(result.out, std::string(fixtures::kBanner) +
                            "\xFE Converting:\n  - a.htm\n  - b.htm\n"
                            "\xFE Generating `section contents' page\n"
                            "\xFE Generating new `contents' page\n"
                            "\xFE Registering file with Tarvo\n" +
                            warning("Can't create file `qx-res.cfg'."));
  EXPECT_TRUE(std::filesystem::is_directory(tarvo.file("qx-res.cfg")));
  std::vector<std::string> inside;
  for (const auto& entry : std::filesystem::directory_iterator(tarvo.file("qx-res.cfg"))) {
    inside.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(inside, std::vector<std::string>{"extra.res"});
  // No additional resource file is read from it: the contents page is QX.RES's own.
  EXPECT_TRUE(resource(tarvo, 11111).starts_with(fixtures::defaultContentsPage()));
  EXPECT_EQ(tarvo.entries(),
            (std::vector<std::string>{"QX.RES", "a.htm", "b.htm", "pagepak.res", "qx-res.cfg"}));
}

TEST(Hardening, AQxResCfgThatLinksToADeviceIsNeitherReadNorWritten) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  // A device of the test's own, the same as /dev/null.
  if (mknod(tarvo.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "devices cannot be made here";
  }
  std::filesystem::create_symlink("null", tarvo.file("qx-res.cfg"));
  fixtures::ProgramResult result = tarvo.run({"a.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.ends_with("\xFE Registering file with Tarvo\n" +
                                   warning("Error reading file `qx-res.cfg'.")))
      << result.out;
  EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(tarvo.file("null"))));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(tarvo.file("qx-res.cfg"))));
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm", "null", "pagepak.res", "qx-res.cfg"}));
}

// QX.RES with its directory right after the header, so that cutting the file anywhere after
// the header leaves a whole directory whose resources run past the end of the file.
struct DirectoryFirstImage {
  std::string bytes;
  std::size_t fontStart = 0;
  std::size_t contentsStart = 0;
};

DirectoryFirstImage directoryFirstImage() {
  const std::string font = fixtures::fontResource(fixtures::evenWidths());
  const std::string contents = fixtures::defaultContentsPage();
  DirectoryFirstImage image;
  image.fontStart = 8 + 2 * 10;
  image.contentsStart = image.fontStart + font.size();
  image.bytes = "RZ" + fixtures::le32(8) + fixtures::le16(2) +
                fixtures::le16(fixtures::fontResourceId) + fixtures::le32(image.fontStart) +
                fixtures::le32(font.size()) + fixtures::le16(fixtures::contentsResourceId) +
                fixtures::le32(image.contentsStart) + fixtures::le32(contents.size()) + font +
                contents;
  return image;
}

struct CutRun {
  std::size_t length = 0;
  fixtures::ProgramResult result;
  std::string output;
};

TEST(Hardening, QxResCutAtEveryByteGivesAWholeOutput) {
  const DirectoryFirstImage image = directoryFirstImage();
  const std::size_t size = image.bytes.size();
  // One process per cut, run by a few workers at a time, each in a directory of its own.
  const std::size_t workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::future<std::vector<CutRun>>> done;
  for (std::size_t worker = 0; worker < workers; ++worker) {
    done.push_back(std::async(std::launch::async, [&image, size, worker, workers] {
      std::vector<CutRun> runs;
      TarvoDirectory tarvo;
      tarvo.write("a.htm", "<body>Page a");
      for (std::size_t length = worker; length <= size; length += workers) {
        tarvo.write("QX.RES", image.bytes.substr(0, length));
        CutRun run{length, tarvo.run({"-n", "a.htm"}), ""};
        if (tarvo.exists("pagepak.res")) run.output = tarvo.read("pagepak.res");
        runs.push_back(std::move(run));
      }
      return runs;
    }));
  }

  const std::string newEntry = "\n\xFE \x11" "15000Pages generated by PAGEPAK\x10\n";
  const std::size_t firstRecord = image.fontStart + fixtures::fontRecordOffset + 6;
  std::size_t checked = 0;
  for (auto& worker : done) {
    for (const CutRun& run : worker.get()) {
      SCOPED_TRACE("QX.RES cut to " + std::to_string(run.length) + " bytes");
      ++checked;
      ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
      EXPECT_EQ(run.result.err, "");
      // Every message is a warning about what the cut took away.
      std::string_view out = run.result.out;
      for (std::size_t at = out.find("PAGEPAK: "); at != std::string_view::npos;
           at = out.find("PAGEPAK: ", at + 1)) {
        std::string_view line = out.substr(at, out.find('\n', at) - at);
        EXPECT_TRUE(line == "PAGEPAK: warning: Font not found in QX.RES -- formatting will be sub-optimal." ||
                    line == "PAGEPAK: warning: Can't load contents page from QX.RES -- not making a new one." ||
                    (line.starts_with("PAGEPAK: warning: Character ") && line.ends_with(" has a width of zero.")))
            << line;
      }
      fixtures::ParsedRz parsed = fixtures::parseRz(run.output);
      EXPECT_EQ(parsed.magic, "RZ");
      EXPECT_TRUE(parsed.whole);
      std::optional<std::string> contents = fixtures::resourceBytes(run.output, 11111);
      if (run.length == size) {
        EXPECT_EQ(contents, fixtures::defaultContentsPage() + newEntry);
        EXPECT_FALSE(holds(run.result.out, "PAGEPAK: "));
      } else {
        // Tarvo's contents page is never copied with a piece of it missing.
        EXPECT_FALSE(contents.has_value());
      }
      // A cut inside the font's records: the records from the first one cut on read as zeros.
      if (run.length >= firstRecord && run.length < firstRecord + 256 * 8) {
        std::size_t firstMissing = (run.length - firstRecord) / 8;
        std::string first = "Character " + std::to_string(std::max<std::size_t>(firstMissing, 1)) +
                            " has a width of zero.";
        EXPECT_TRUE(holds(run.result.out, "\n" + warning(first))) << run.result.out;
        EXPECT_TRUE(holds(run.result.out, "\n" + warning("Character 255 has a width of zero.")));
        if (firstMissing > 1) {
          EXPECT_FALSE(holds(run.result.out,
                             "Character " + std::to_string(firstMissing - 1) + " has a width"));
        }
      }
    }
  }
  EXPECT_EQ(checked, size + 1);
}

TEST(Hardening, ArgumentsLongerThanEveryLimit) {
  AfterARun previous;
  const TarvoDirectory& tarvo = previous.tarvo;
  // An argument holds 4095 bytes; a longer one ends the run before anything is read.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"a.htm", std::string(10000, 'x')}, {"-s", std::string(10000, '1'), "a.htm"},
        {"-d", std::string(10000, 'd'), "a.htm"}}) {
    fixtures::ProgramResult result = tarvo.run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, std::string(fixtures::kBanner) + "PAGEPAK: Argument too long.\n");
    EXPECT_EQ(result.err, "");
  }
  // One that fits is taken whole; the message that names it holds 255 bytes, and so does the
  // line with the system's reason, whose path gives way at its start.
  const std::string longName(4095, 'x');
  fixtures::ProgramResult result = tarvo.run({"a.htm", longName});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with("\nPAGEPAK: Can't open file " + longName.substr(0, 239) + "\n" +
                                   "PAGEPAK: ..." + std::string(232, 'x') + ": File name too long\n"))
      << result.out;
  result = tarvo.run({"-s", std::string(4095, '1'), "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with("\nPAGEPAK: Argument to `-s' is not a number.\n")) << result.out;
  result = tarvo.run({"-d", std::string(4095, 'd'), "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, std::string(fixtures::kBanner) + "PAGEPAK: Can't open directory `" +
                            std::string(255 - 22, 'd') + "\nPAGEPAK: ..." + std::string(232, 'd') +
                            ": File name too long\n");
  EXPECT_EQ(result.err, "");
  previous.expectUndamaged({"QX.RES", "a.htm", "b.htm", "pagepak.res", "qx-res.cfg"});
}

TEST(Hardening, ListFileLinesLongerThanEveryLimit) {
  AfterARun previous;
  const TarvoDirectory& tarvo = previous.tarvo;
  tarvo.write("ids.lst", "15010 a.htm ;" + std::string(10000, 'c') + "\r\n" +
                             std::string(10000, '9') + "\r\n" + "15020 b.htm\r\n");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-l", "ids.lst"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  // A line is read up to 255 bytes; the rest of it is skipped, and the next line is read whole.
  // The message, like every message, holds 255 bytes.
  const std::string message = "Line not understood (line 2): `" + std::string(255, '9') + "'";
  EXPECT_TRUE(holds(result.out, warning(message.substr(0, 255)))) << result.out;
  EXPECT_EQ(result.out.find("Line not understood", result.out.find("Line not understood") + 1),
            std::string::npos);
  EXPECT_TRUE(holds(result.out, "\xFE Id assignments:\n  - 15010: a.htm\n  - 15020: b.htm\n"))
      << result.out;
}

TEST(Hardening, QxResCfgLinesLongerThanEveryLimit) {
  AfterARun previous;
  const TarvoDirectory& tarvo = previous.tarvo;
  const std::string longLine(10000, 'x');
  const std::string registration = "; config\r\n" + longLine + "\r\nlast.res ; comment\r\n";
  tarvo.write("qx-res.cfg", registration);
  fixtures::ProgramResult result = tarvo.run({"a.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  // The name is read up to 255 bytes, and its message holds 255 bytes too.
  EXPECT_TRUE(holds(result.out, warning(("Can't open additional resource file `" +
                                         longLine.substr(0, 255) + "'").substr(0, 255)) +
                                    warning("Can't open additional resource file `last.res'")))
      << result.out;
  // Every line comes back whole, the long one too.
  EXPECT_EQ(tarvo.read("qx-res.cfg"),
            registration + "pagepak.res        ; Pages generated by PAGEPAK\r\n");

  // A long line that names the output registers it: the file stays as it is.
  const std::string named = "pagepak.res" + std::string(9989, ' ') + "\r\n" + longLine;
  tarvo.write("qx-res.cfg", named);
  result = tarvo.run({"a.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(tarvo.read("qx-res.cfg"), named);
}

TEST(Hardening, PageTextsLongerThanEveryLimit) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  tarvo.write("index.htm", "<title>" + std::string(10000, 't') + "</title><body>" +
                               std::string(10000, 'w') + " end <a href=a.htm>" +
                               std::string(10000, 'l') + "</a> after");
  fixtures::ProgramResult result = tarvo.run({"-v", "index.htm", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  const std::string title(127, 't');
  EXPECT_TRUE(holds(result.out, "  - index.htm\n    Title: " + title + "\n")) << result.out;

  // A word holds 255 bytes of the text, and its line what fits in 555 pixels of them.
  const std::string page = resource(tarvo, 15000);
  EXPECT_EQ(fixtures::pageTextFault(page, evenFont()), "") << page;
  // The link's text is cut too, and the link still ends with it: "after" is no part of it.
  EXPECT_EQ(page, std::string(69, 'w') + "\nend\n\x11" "15001" + std::string(69, 'l') + "\x10\nafter\n");

  // The title, cut to 127 bytes, is the link text of the entry in Tarvo's contents page and
  // the comment of the output's line in qx-res.cfg.
  const std::string contents = resource(tarvo, 11111);
  EXPECT_EQ(fixtures::pageTextFault(contents, evenFont()), "") << contents;
  EXPECT_TRUE(holds(contents, "\x11" "15000" + std::string(67, 't') + "\x10\n")) << contents;
  EXPECT_EQ(tarvo.read("qx-res.cfg"),
            "; Tarvo Resource Configuration File\r\npagepak.res        ; " + title + "\r\n");
}

TEST(Hardening, APageOfEveryByteValue) {
  // Every byte but 0 and 26, in words of at most 16 bytes.
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != 26) bytes += static_cast<char>(b);
    if (b % 16 == 15) bytes += ' ';
  }
  TarvoDirectory tarvo;
  // Byte 0 and byte 26 end the document where a token would begin; inside a tag they only end
  // the tag.
  tarvo.write("a.htm", "<title>" + bytes + "</title><body><p " + std::string(1, '\0') + "><i \x1A>" +
                           bytes + " end");
  fixtures::ProgramResult result = tarvo.run({"-v", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.err, "");

  const std::string page = resource(tarvo, 15001);
  EXPECT_EQ(fixtures::pageTextFault(page, evenFont()), "") << page;
  // No code of page text comes from the page itself: a '[' is escaped, nothing else appears.
  for (char code : {'\x01', '\x02', '\x03', '\x10', '\x11'}) {
    EXPECT_EQ(page.find(code), std::string::npos) << static_cast<int>(code);
  }
  for (std::size_t at = page.find('\x0B'); at != std::string::npos; at = page.find('\x0B', at + 1)) {
    EXPECT_EQ(page[at + 1], '[');
  }
  EXPECT_TRUE(holds(page, "XYZ\x0B[\\]^_ `abc")) << page;
  EXPECT_TRUE(holds(page, "\x84")) << "a-umlaut in code page 437";
  EXPECT_TRUE(page.ends_with("end\n")) << page;

  // The title is listed in the section contents page with no code of its own.
  const std::string contents = resource(tarvo, 15000);
  EXPECT_EQ(fixtures::pageTextFault(contents, evenFont()), "") << contents;
  EXPECT_EQ(std::count(contents.begin(), contents.end(), '\x11'),
            std::count(contents.begin(), contents.end(), '\x10'));
  EXPECT_EQ(contents.find('\x01'), std::string::npos);
}

}  // namespace
