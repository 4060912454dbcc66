// Paths and names through the real binary: Tarvo's directory must be there, arguments hold
// 4095 bytes and are never cut, wild-card matches keep their pattern's directory and are
// never options, only regular files are read, an output name that qx-res.cfg cannot hold is
// refused, symbolic links are written through, and a replaced file keeps its mode and owner.
// Every run that fails leaves the directory as it was.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
using fixtures::warning;
namespace fs = std::filesystem;

namespace {

std::string fatal(const std::string& text) { return "PAGEPAK: " + text + "\n"; }

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A socket bound at the path (a file system entry that is no file); false when none can be.
bool makeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace

TEST(Paths, ATarvoDirectoryThatIsNotThereEndsTheRun) {
  const std::string kMissing = fatal("missing: No such file or directory");
  struct Case {
    std::vector<std::string> arguments;
    std::string out;  // after the banner
  };
  const Case cases[] = {
      // The second line names the directory looked at and the system's reason.
      {{"-d", "missing", "a.htm"}, fatal("Can't open directory `missing'") + kMissing},
      {{"-f", "-d", "missing/", "a.htm"}, fatal("Can't open directory `missing/'") + kMissing},
      {{"-d", "a.htm", "a.htm"}, fatal("Can't open directory `a.htm'") + fatal("a.htm: Not a directory")},
      // The last -d counts, and it is looked at before the list file and the page list.
      {{"-d", ".", "-d", "missing", "-l", "missing.lst"}, fatal("Can't open directory `missing'") + kMissing},
      {{"-d", "missing"}, fatal("Can't open directory `missing'") + kMissing},
      // The files of -d help/c: are help/c:qx.res and so on: help must be there, c: need not.
      {{"-d", "help/c:", "a.htm"},
       fatal("Can't open directory `help/c:'") + fatal("help: No such file or directory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    TarvoDirectory tarvo;
    tarvo.write("a.htm", "<body>a");
    fixtures::ProgramResult result = tarvo.run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kBanner + c.out);
    EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm"}));
  }

  // -d c: names no directory at all: the files are c:qx.res, c:pagepak.res and c:qx-res.cfg here.
  // (On Windows c: is a drive.)
  if (fixtures::windowsProgram()) return;
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  fs::rename(tarvo.file("QX.RES"), tarvo.file("c:QX.RES"));
  fixtures::ProgramResult result = tarvo.run({"-d", "c:", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"a.htm", "c:QX.RES", "c:pagepak.res", "c:qx-res.cfg"}));
}

TEST(Paths, ArgumentsHold4095Bytes) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  const std::vector<std::string> entries = {"QX.RES", "a.htm"};
  const std::string tooLong(4096, 'x');
  const std::string argumentTooLong = std::string(kBanner) + fatal("Argument too long.");

  // Longer: nothing is read or written, not even the usage text is shown.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"a.htm", tooLong}, {tooLong}, {"-d", tooLong + "/", "a.htm"},
        {"-v", tooLong + "*", "a.htm"}}) {
    fixtures::ProgramResult result = tarvo.run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, argumentTooLong);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(tarvo.entries(), entries);
  }
  // A page path of 304 bytes is listed whole; its message is cut at 255 bytes.
  const std::string longPage = std::string(300, 'x') + ".htm";
  fixtures::ProgramResult result = tarvo.run({"-vn", "a.htm", longPage});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(holds(result.out, "  - 15002: " + longPage + "\n")) << result.out;
  EXPECT_TRUE(result.out.ends_with("\n" + fatal("Can't open file " + std::string(239, 'x')) +
                                   fatal("..." + std::string(228, 'x') + ".htm: File name too long")))
      << result.out;

  // The rest are POSIX shell commands and paths longer than Windows' 260 characters.
  if (fixtures::windowsProgram()) return;
  // The expansion goes on past it: a later command still runs, and its failure still ends the
  // program before the banner.
  result = tarvo.run({tooLong, "`touch ran`"});
  EXPECT_EQ(result.out, argumentTooLong);
  EXPECT_TRUE(tarvo.exists("ran"));
  fs::remove(tarvo.file("ran"));
  result = tarvo.run({tooLong, "`x`"}, {{"COMSPEC", "missing-interpreter"}});
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.ends_with(": Error during backquote substitution.\n")) << result.err;

  // A -d of 300 bytes names that directory, not the one its first 255 bytes name.
  const std::string deep = std::string(200, 'h') + "/" + std::string(99, 'i');
  fs::create_directories(tarvo.file(deep));
  fs::copy_file(tarvo.file("QX.RES"), tarvo.file(deep + "/QX.RES"));
  result = tarvo.run({"-d", deep, "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(fs::exists(tarvo.file(deep + "/pagepak.res")));
  EXPECT_TRUE(fs::exists(tarvo.file(deep + "/qx-res.cfg")));
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm", std::string(200, 'h')}));

  // One that does not exist, though its first 255 bytes name the working directory, is not
  // there; the message is cut at 255 bytes.
  std::string dots = ".";
  while (dots.size() < 255) dots += "/.";
  const std::string missing = dots + "/" + std::string(44, 'm');
  result = tarvo.run({"-d", missing, "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  // The reason's line keeps the end of the path.
  EXPECT_EQ(result.out, kBanner + fatal(("Can't open directory `" + missing + "'").substr(0, 255)) +
                            fatal("..." + missing.substr(missing.size() - 225) + ": No such file or directory"));
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm", std::string(200, 'h')}));
}

TEST(Paths, WildCardMatchesKeepThePatternsDirectoryAndAreNeverOptions) {
  TarvoDirectory tarvo;
  tarvo.write("help/a:b.htm", "<body>colon");
  tarvo.write("help/commands.htm", "<body>commands");
  fixtures::ProgramResult result = tarvo.run({"-vn", "help/*.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(fixtures::verbosePageNames(result.out),
            (std::vector<std::string>{"help/a:b.htm", "help/commands.htm"}));

  // Files named -n and -o, matched by a pattern, are pages: -n does not switch off the
  // registration, -o does not take the next page as the output's name.
  TarvoDirectory options;
  options.write("-n", "<body>n");
  options.write("-o", "<body>o");
  options.write("z.htm", "<body>z");
  fs::create_directory(options.file("Host"));
  result = options.run({"-v", "-*", "z.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(holds(result.out, "\xFE Id assignments:\n  - 15001: -n\n  - 15002: -o\n  - 15003: z.htm\n"))
      << result.out;
  EXPECT_TRUE(result.out.ends_with("\xFE Registering file with Tarvo\n")) << result.out;
  EXPECT_TRUE(options.exists("pagepak.res"));
  EXPECT_TRUE(options.exists("qx-res.cfg"));

  // An option still takes the next argument, a match or not; a pattern that matches nothing is
  // read as written; a name given as it stands is read as before, an option included.
  result = options.run({"-vnfd", "H*", "z.htm"});
  EXPECT_TRUE(holds(result.out, "\xFE Target directory: host\\\n")) << result.out;
  result = options.run({"-v*", "z.htm"});
  EXPECT_EQ(result.out, kBanner + fatal("Invalid option `*'.") + "Try `pagepak --help' for the options.\n");
  fs::remove(options.file("qx-res.cfg"));
  result = options.run({"-n", "z.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_FALSE(options.exists("qx-res.cfg"));
}

TEST(Paths, OnlyRegularFilesAreRead) {
  struct Fault {
    const char* what;
    std::function<bool(const TarvoDirectory&)> make;  // false: cannot be made here
    std::vector<std::string> arguments;
    int exitCode;
    std::string ending;  // the end of standard output
    bool posixOnly = false;  // Windows opens no socket as a file, and says so in its own words
  };
  auto fifo = [](const char* name) {
    return [name](const TarvoDirectory& t) { return mkfifo(t.file(name).c_str(), 0644) == 0; };
  };
  auto link = [](const char* target, const char* name) {
    return [target, name](const TarvoDirectory& t) {
      fs::create_symlink(target, t.file(name));
      return true;
    };
  };
  const Fault faults[] = {
      // A page that cannot be read is found before any page is converted.
      {"a FIFO as a page", fifo("c.htm"), {"a.htm", "c.htm"}, 1,
       kBanner + fatal("Can't open file c.htm") + fatal("c.htm: Not a regular file")},
      {"a link to /dev/zero as a page", link("/dev/zero", "c.htm"), {"a.htm", "c.htm"}, 1,
       kBanner + fatal("Can't open file c.htm") + fatal("c.htm: Not a regular file")},
      {"a socket as a page", [](const TarvoDirectory& t) { return makeSocket(t.file("c.htm")); },
       {"a.htm", "c.htm"}, 1, kBanner + fatal("Can't open file c.htm") + fatal("c.htm: Not a regular file"),
       true},
      {"a FIFO as the list file", fifo("ids.lst"), {"-l", "ids.lst", "a.htm"}, 1,
       kBanner + fatal("Can't open Id assignment file `ids.lst'") + fatal("ids.lst: Not a regular file")},
      {"a FIFO as QX.RES",
       [](const TarvoDirectory& t) {
         fs::remove(t.file("QX.RES"));
         return mkfifo(t.file("QX.RES").c_str(), 0644) == 0;
       },
       {"a.htm"}, 1,
       kBanner + fatal("Can't open QX.RES -- abort (use `-f' to continue anyway)") +
           fatal((fixtures::windowsProgram() ? "qx.res" : "QX.RES") + std::string(": Not a regular file"))},
      {"a FIFO as an additional resource file",
       [](const TarvoDirectory& t) {
         t.write("qx-res.cfg", "extra.res\r\npagepak.res\r\n");
         return mkfifo(t.file("extra.res").c_str(), 0644) == 0;
       },
       {"a.htm"}, 0,
       warning("Can't open additional resource file `extra.res'") + "\xFE Generating new `contents' page\n" +
           "\xFE Output file pagepak.res is already registered with Tarvo\n"},
      {"a FIFO as qx-res.cfg", fifo("qx-res.cfg"), {"a.htm"}, 0,
       "\xFE Registering file with Tarvo\n" + warning("Error reading file `qx-res.cfg'.")},
      {"a link to /dev/zero as qx-res.cfg", link("/dev/zero", "qx-res.cfg"), {"a.htm"}, 0,
       "\xFE Generating new `contents' page\n\xFE Registering file with Tarvo\n" +
           warning("Error reading file `qx-res.cfg'.")},
  };
  for (const Fault& fault : faults) {
    if (fault.posixOnly && fixtures::windowsProgram()) continue;
    SCOPED_TRACE(fault.what);
    TarvoDirectory tarvo;
    tarvo.write("a.htm", "<body>a");
    if (!fault.make(tarvo)) {
      ADD_FAILURE() << "cannot be made here";
      continue;
    }
    const std::vector<std::string> before = tarvo.entries();
    fixtures::ProgramResult result = tarvo.run(fault.arguments);
    EXPECT_EQ(result.exitCode, fault.exitCode);
    EXPECT_TRUE(result.out.ends_with(fault.ending)) << result.out;
    // Only a converted output is new; the entry that is no file stays what it was.
    std::vector<std::string> after = before;
    if (fault.exitCode == 0) {
      after.push_back("pagepak.res");
      std::sort(after.begin(), after.end());
    }
    EXPECT_EQ(tarvo.entries(), after);
  }
  // The output itself may be a device, as on DOS.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  fixtures::ProgramResult result = tarvo.run({"-n", "-o", "/dev/null", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
}

TEST(Paths, OutputNamesThatQxResCfgCannotHoldAreRefused) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  for (const std::string& name : {std::string("a\nb.res"), std::string("a;b.res"), std::string("tab\t.res"),
                                  std::string("\x1F.res")}) {
    for (const char* registration : {"-v", "-vn"}) {
      fixtures::ProgramResult result = tarvo.run({registration, "-o", name, "a.htm"});
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_TRUE(result.out.ends_with("\xFE Output file: " + name + "\n" +
                                       fatal("Can't create output file `" + name + "'") +
                                       fatal("qx-res.cfg cannot hold a name with ';' or a control character.")))
          << result.out;
      EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm"}));
    }
  }
  // A space is an ordinary byte of a name.
  fixtures::ProgramResult result = tarvo.run({"-o", "my pages.res", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(tarvo.read("qx-res.cfg"),
            "; Tarvo Resource Configuration File\r\nmy pages.res        ; Pages generated by PAGEPAK\r\n");
}

TEST(Paths, LinksAreWrittenThrough) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "symbolic links of POSIX";
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  fs::create_directories(tarvo.file("real"));
  fs::create_directories(tarvo.file("sub"));
  // The output: a link to a link (relative to its own directory) to a file not there yet.
  fs::create_symlink("sub/step.res", tarvo.file("out.res"));
  fs::create_symlink("../real/new.res", tarvo.file("sub/step.res"));
  // qx-res.cfg: a link to a regular file elsewhere, with its own permission bits.
  tarvo.write("real/config.txt", "; mine\r\n");
  fs::permissions(tarvo.file("real/config.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read);
  fs::create_symlink("real/config.txt", tarvo.file("qx-res.cfg"));

  fixtures::ProgramResult result = tarvo.run({"-o", "out.res", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(fs::is_symlink(tarvo.file("out.res")));
  EXPECT_TRUE(fs::is_symlink(tarvo.file("sub/step.res")));
  EXPECT_EQ(fixtures::parseRz(tarvo.read("real/new.res")).magic, "RZ");
  EXPECT_TRUE(fs::is_symlink(tarvo.file("qx-res.cfg")));
  EXPECT_EQ(tarvo.read("real/config.txt"), "; mine\r\nout.res        ; Pages generated by PAGEPAK\r\n");
  EXPECT_EQ(fs::status(tarvo.file("real/config.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // No temporary file is left anywhere.
  for (const char* directory : {"", "real", "sub"}) {
    EXPECT_EQ(fixtures::hiddenEntries(tarvo.file(directory)), std::vector<std::string>{}) << directory;
  }
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX.RES", "a.htm", "out.res", "qx-res.cfg", "real", "sub"}));

  // A qx-res.cfg that links to a file not there yet creates that file.
  fs::remove(tarvo.file("qx-res.cfg"));
  fs::create_symlink("real/later.cfg", tarvo.file("qx-res.cfg"));
  result = tarvo.run({"-o", "out.res", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(fs::is_symlink(tarvo.file("qx-res.cfg")));
  EXPECT_EQ(tarvo.read("real/later.cfg"),
            "; Tarvo Resource Configuration File\r\nout.res        ; Pages generated by PAGEPAK\r\n");

  // A loop of links is no place for the output.
  fs::create_symlink("loop2.res", tarvo.file("loop1.res"));
  fs::create_symlink("loop1.res", tarvo.file("loop2.res"));
  result = tarvo.run({"-n", "-o", "loop1.res", "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with(fatal("Can't create output file `loop1.res'") +
                                   fatal("loop1.res: Too many levels of symbolic links")))
      << result.out;
  EXPECT_TRUE(fs::is_symlink(tarvo.file("loop1.res")));
}

TEST(Paths, LinksOutOfTarvosDirectoryAreRefused) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "symbolic links of POSIX";
  // A received Tarvo directory whose links point at the user's own files.
  fixtures::TemporaryDirectory home;
  const std::string bashrc = (home.path() / ".bashrc").string();
  fixtures::writeFile(bashrc, "alias ls='ls -F'\n");
  struct Case {
    const char* what;
    std::function<void(const TarvoDirectory&)> make;
    std::string target;  // what the message names
  };
  const std::vector<Case> cases = {
      {"an absolute link",
       [&](const TarvoDirectory& t) { fs::create_symlink(bashrc, t.file("pagepak.res")); }, bashrc},
      {"a relative link",
       [&](const TarvoDirectory& t) {
         fs::create_symlink(fs::relative(bashrc, t.path()), t.file("pagepak.res"));
       },
       ""},
      {"a link to a link inside that leads out",
       [&](const TarvoDirectory& t) {
         fs::create_symlink(bashrc, t.file("step.res"));
         fs::create_symlink("step.res", t.file("pagepak.res"));
       },
       bashrc},
      {"a link to a file not there yet, outside",
       [&](const TarvoDirectory& t) {
         fs::create_symlink((home.path() / "new.res").string(), t.file("pagepak.res"));
       },
       (home.path() / "new.res").string()},
      {"a link to a directory inside that is a link out",
       [&](const TarvoDirectory& t) {
         fs::create_directory_symlink(home.path(), t.file("sub"));
         fs::create_symlink("sub/.bashrc", t.file("pagepak.res"));
       },
       ""},
      {"a link to a device", [](const TarvoDirectory& t) { fs::create_symlink("/dev/null", t.file("pagepak.res")); },
       "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TarvoDirectory tarvo;
    tarvo.write("a.htm", "<body>Page a");
    c.make(tarvo);
    const std::vector<std::string> entriesBefore = tarvo.entries();
    fixtures::ProgramResult result = tarvo.run({"a.htm"});
    EXPECT_EQ(result.exitCode, 1);
    // Refused before any page is read.
    const std::string refusal = std::string(kBanner) + fatal("Can't create output file `pagepak.res'") +
                                "PAGEPAK: pagepak.res: A link to ";
    EXPECT_TRUE(result.out.starts_with(refusal)) << result.out;
    EXPECT_TRUE(result.out.ends_with(c.target + ", outside Tarvo's directory\n")) << result.out;
    EXPECT_EQ(fixtures::readFile(bashrc), "alias ls='ls -F'\n");
    EXPECT_FALSE(fs::exists(home.path() / "new.res"));
    EXPECT_EQ(fixtures::hiddenEntries(home.path()), std::vector<std::string>{".bashrc"});
    EXPECT_EQ(tarvo.entries(), entriesBefore);
  }

  // qx-res.cfg: the pages are written, the registration is refused, and its lines are not
  // taken for resource files.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  const std::string profile = (home.path() / ".profile").string();
  fixtures::writeFile(profile, "PATH=$HOME/bin:$PATH\n");
  fs::create_symlink(fs::relative(profile, tarvo.path()), tarvo.file("QX-RES.CFG"));
  fixtures::ProgramResult result = tarvo.run({"a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(
      "\xFE Registering file with Tarvo\n" +
      warning("Can't create file `qx-res.cfg': it is a link to " +
              fs::relative(profile, tarvo.path()).string() + ", outside Tarvo's directory.")))
      << result.out;
  EXPECT_FALSE(result.out.find("PATH") != std::string::npos) << result.out;
  EXPECT_EQ(fixtures::readFile(profile), "PATH=$HOME/bin:$PATH\n");
  EXPECT_EQ(fixtures::hiddenEntries(home.path()).size(), 2u);  // .bashrc and .profile alone
  EXPECT_EQ(tarvo.entries(), (std::vector<std::string>{"QX-RES.CFG", "QX.RES", "a.htm", "pagepak.res"}));
}

TEST(Paths, ReplacedFilesKeepTheirModeAndOwner) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "POSIX modes and owners";
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>Page a");
  tarvo.write("pagepak.res", "old output");
  tarvo.write("qx-res.cfg", "; mine\r\n");
  // Modes the user's umask would never give a new file, and, when the run may set it (as
  // root), an owner and group of someone else.
  const bool root = geteuid() == 0;
  const uid_t owner = root ? 4321 : geteuid();
  const gid_t group = root ? 8765 : getegid();
  struct Kept {
    const char* name;
    mode_t mode;
  };
  const Kept files[] = {{"pagepak.res", 0604}, {"qx-res.cfg", 0660}};
  for (const Kept& file : files) {
    ASSERT_EQ(chmod(tarvo.file(file.name).c_str(), file.mode), 0);
    ASSERT_EQ(chown(tarvo.file(file.name).c_str(), owner, group), 0);
  }
  fixtures::ProgramResult result = tarvo.run({"a.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(fixtures::parseRz(tarvo.read("pagepak.res")).magic, "RZ");
  EXPECT_TRUE(holds(tarvo.read("qx-res.cfg"), "pagepak.res        ; "));
  for (const Kept& file : files) {
    struct stat info {};
    ASSERT_EQ(stat(tarvo.file(file.name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, file.mode) << file.name;
    EXPECT_EQ(info.st_uid, owner) << file.name;
    EXPECT_EQ(info.st_gid, group) << file.name;
  }
}
