/*
 * Exercises FileStream against real files in a temporary directory, and against /dev/full where
 * that exists. A typical test prepares a file with writeFile, runs a stream over it, then checks
 * the results, the recorded status and, after a close or the destructor, the bytes on disk through
 * readFile. Since a stream may hold writes back, the disk is compared only once something has made
 * the stream hand them over. The tests also pin down the sticky error: after the first failure,
 * later calls give failure results until the error is cleared.
 */
#include "res/file_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixtures/rz_builder.h"
#include "fixtures/program_runner.h"

namespace {

// The path of an entry of the directory.
std::string inDir(const fixtures::TemporaryDirectory& dir, std::string_view name) {
  return (dir.path() / name).string();
}

using fixtures::readFile;
using fixtures::writeFile;

TEST(FileStreamOpen, MissingFileGivesOpenErrorAndNoFile) {
  fixtures::TemporaryDirectory dir;
  FileStream stream(inDir(dir, "missing.res"), FileStream::Mode::read);
  EXPECT_EQ(stream.status, StreamOpenError);
  EXPECT_EQ(stream.errorInfo, ENOENT);
  EXPECT_FALSE(stream.isOpen());
  EXPECT_FALSE(stream.close());
}

// On POSIX systems a directory can be opened for reading by a plain open call, so the open error
// expected here has to come from a check beyond that call. The last line makes sure that create
// mode did not replace or remove the directory.
TEST(FileStreamOpen, DirectoryIsNotAFile) {
  fixtures::TemporaryDirectory dir;
  FileStream reading(dir.path().string(), FileStream::Mode::read);
  EXPECT_EQ(reading.status, StreamOpenError);
  FileStream creating(dir.path().string(), FileStream::Mode::create);
  EXPECT_EQ(creating.status, StreamOpenError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(FileStreamOpen, CreateEmptiesAnExistingFileAndCanReadBack) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "out.res"), "old contents");
  FileStream stream(inDir(dir, "out.res"), FileStream::Mode::create);
  ASSERT_EQ(stream.status, 0);
  // Size 0 shows that the 12 old bytes went at opening, before anything was written.
  EXPECT_EQ(stream.getSize(), 0);
  stream.writeExact("new", 3);
  // Reading and writing share one position, which stands at 3 after the write; without this seek
  // the read would start at the end of the file.
  stream.seek(0);
  char buffer[3];
  stream.readExact(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "new");
  EXPECT_TRUE(stream.close());
  EXPECT_EQ(readFile(inDir(dir, "out.res")), "new");
}

TEST(FileStreamOpen, NameIsCutAt4095Bytes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows takes paths of at most 260 bytes through its byte-string calls";
#endif
  fixtures::TemporaryDirectory dir;
  // Directories of 200-byte names until the path of a file in them is exactly 4095 bytes.
  std::string path = dir.path().string();
  while (path.size() + 1 + 200 + 1 + 200 < 4095) {
    path += "/" + std::string(200, 'd');
    std::filesystem::create_directory(path);
  }
  path += "/";
  path += std::string(4095 - path.size(), 'f');
  ASSERT_EQ(path.size(), 4095u);
  writeFile(path, "kept");

  // The name passed is 4095 + 11 = 4106 bytes long and no file of that name exists. Only a name
  // cut at exactly 4095 bytes reaches the file holding "kept"; one byte more or less would name
  // something else.
  FileStream stream(path + "-more-bytes", FileStream::Mode::read);
  ASSERT_EQ(stream.status, 0);
  char buffer[4];
  stream.readExact(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "kept");
}

TEST(FileStreamOpen, TakesAHandleOpenedElsewhere) {
  fixtures::TemporaryDirectory dir;
  int failure = 0;
  FileStream stream(platform::FileHandle::create(inDir(dir, "temp.res"), failure));
  ASSERT_EQ(stream.status, 0);
  stream.writeExact("abc", 3);
  EXPECT_TRUE(stream.close());
  EXPECT_EQ(readFile(inDir(dir, "temp.res")), "abc");

  // Braces are needed: with parentheses this line would declare a function named none instead of a
  // stream. The default handle is not open, which the stream reports like a failed opening.
  FileStream none{platform::FileHandle()};
  EXPECT_EQ(none.status, StreamOpenError);
  EXPECT_FALSE(none.isOpen());
}

// Contrasts the two ways of reading. From position 7 of 10 bytes, read delivers the 3 that are
// left, then 0, and records nothing. From the same place readExact must deliver 8 or fail: it
// zeroes the whole buffer, including the 3 bytes it could have had, and records a read error.
TEST(FileStreamRead, ShortReadAtTheEndIsNoErrorButReadExactZeroesAndRecords) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "f"), "0123456789");
  FileStream stream(inDir(dir, "f"), FileStream::Mode::read);
  stream.seek(7);
  char buffer[8];
  EXPECT_EQ(stream.read(buffer, 8), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(stream.read(buffer, 8), 0);
  EXPECT_EQ(stream.status, 0);

  stream.seek(7);  // 3 bytes before the end
  std::memset(buffer, 'x', sizeof buffer);
  stream.readExact(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  EXPECT_EQ(stream.status, StreamReadError);
  // Running into the end of the file is no failure of the system, so there is no error number to
  // keep.
  EXPECT_EQ(stream.errorInfo, 0);
  // The buffer is filled with x again to show that readExact also zeroes it when an earlier error
  // makes it skip the reading.
  std::memset(buffer, 'x', sizeof buffer);
  stream.readExact(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  EXPECT_EQ(stream.status, StreamReadError);
}

TEST(FileStreamSeek, NegativePositionGoesToTheStart) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "f"), "0123456789");
  FileStream stream(inDir(dir, "f"), FileStream::Mode::read);
  // Moves away from the start first, so that a negative seek that did nothing would leave 6 and be
  // noticed.
  stream.seek(6);
  stream.seek(-5);
  EXPECT_EQ(stream.status, 0);
  EXPECT_EQ(stream.getPos(), 0);
  char byte;
  stream.readExact(&byte, 1);
  EXPECT_EQ(byte, '0');
}

// Ten bytes are written, then "ab" replaces "34" at position 3, which leaves the position at 5 and
// the size at 10. Asking for the size must not move the position, because truncate cuts wherever
// it stands: at 5, giving "012ab".
TEST(FileStreamSize, SizeLeavesThePositionAndCountsHeldWrites) {
  fixtures::TemporaryDirectory dir;
  FileStream stream(inDir(dir, "f"), FileStream::Mode::create);
  stream.writeExact("0123456789", 10);
  EXPECT_EQ(stream.getPos(), 10);
  stream.seek(3);
  stream.writeExact("ab", 2);
  EXPECT_EQ(stream.getSize(), 10);
  EXPECT_EQ(stream.getPos(), 5);
  stream.truncate();
  EXPECT_EQ(stream.getSize(), 5);
  EXPECT_EQ(stream.getPos(), 5);
  EXPECT_EQ(stream.status, 0);
  EXPECT_TRUE(stream.close());
  EXPECT_EQ(readFile(inDir(dir, "f")), "012ab");
}

// Mixes blocks of 40000 bytes with short lines, so that held bytes must reach the file before a
// block that follows them. The rounds give 3 * (7 + 40000) = 120021 bytes and the small writes
// 50000 more, so the first size is 170021. Block lengths must stay below 65536, as write takes a
// 16-bit count.
TEST(FileStreamWrite, LargeAndSmallWritesKeepTheirOrder) {
  fixtures::TemporaryDirectory dir;
  std::string expected;
  {
    FileStream stream(inDir(dir, "f"), FileStream::Mode::create);
    std::string big(40000, 'B');
    for (int round = 0; round < 3; ++round) {
      std::string line = "line " + std::to_string(round) + "\n";
      stream.writeExact(line.data(), static_cast<std::uint16_t>(line.size()));
      stream.writeExact(big.data(), static_cast<std::uint16_t>(big.size()));
      expected += line + big;
    }
    for (int i = 0; i < 5000; ++i) {
      stream.writeExact("0123456789", 10);
      expected += "0123456789";
    }
    EXPECT_EQ(stream.getSize(), static_cast<std::int32_t>(expected.size()));
    // A block of a page's size with nothing held, then small writes held behind it.
    std::string page(5000, 'P');
    stream.writeExact(page.data(), static_cast<std::uint16_t>(page.size()));
    stream.writeExact("end", 3);
    expected += page + "end";
    EXPECT_EQ(stream.getSize(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(stream.status, 0);
    // The destructor hands over what is held, as a close would.
  }
  EXPECT_EQ(readFile(inDir(dir, "f")), expected);
}

TEST(FileStreamErrors, AfterAnErrorEveryOperationIsSkipped) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "f"), "0123456789");
  FileStream stream(inDir(dir, "f"), FileStream::Mode::create);
  stream.writeExact("abcdef", 6);
  // Puts the position inside the contents so that a skipped call can be told from one that ran: a
  // truncate here would leave "ab", and the write would give "abzzef".
  stream.seek(2);
  stream.error(StreamSeekError, 99);

  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(stream.getPos(), -1);
  EXPECT_EQ(stream.getSize(), -1);
  EXPECT_EQ(stream.read(buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
  EXPECT_EQ(stream.write("zz", 2), 0);
  stream.seek(0);
  stream.truncate();
  EXPECT_EQ(stream.status, StreamSeekError);
  EXPECT_EQ(stream.errorInfo, 99);
  // The result is false because of the recorded error, but the six bytes written before it still
  // reach the file.
  EXPECT_FALSE(stream.close());
  EXPECT_EQ(readFile(inDir(dir, "f")), "abcdef");
}

TEST(FileStreamErrors, ReadingAFileOpenedForReadingOnlyCannotWrite) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "f"), "0123456789");
  FileStream stream(inDir(dir, "f"), FileStream::Mode::read);
  stream.writeExact("ab", 2);
  // The write may be held back; the failure is recorded by the next operation at the latest.
  EXPECT_EQ(stream.getPos(), -1);
  EXPECT_EQ(stream.status, StreamWriteError);
#ifdef _WIN32
  EXPECT_EQ(stream.errorInfo, 5);  // the system's "access denied"
#else
  EXPECT_EQ(stream.errorInfo, EBADF);
#endif
  EXPECT_EQ(readFile(inDir(dir, "f")), "0123456789");
}

// On Linux, /dev/full accepts being opened and fails writes with "no space left". That makes a
// late failure visible: a small write reports success while its bytes are held, and the error must
// show up in the next size or close.
TEST(FileStreamErrors, AFullDeviceFailsTheWriteBeforeAnyResult) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  {
    FileStream stream("/dev/full", FileStream::Mode::create);
    ASSERT_EQ(stream.status, 0);
    EXPECT_EQ(stream.write("abc", 3), 3);  // held back
    EXPECT_EQ(stream.getSize(), -1);
    EXPECT_EQ(stream.status, StreamWriteError);
    EXPECT_EQ(stream.errorInfo, ENOSPC);
  }
  {
    FileStream stream("/dev/full", FileStream::Mode::create);
    stream.writeExact("abc", 3);
    EXPECT_FALSE(stream.close());
    EXPECT_EQ(stream.status, StreamWriteError);
  }
  for (std::size_t size : {std::size_t{40000}, std::size_t{5000}}) {
    // A large block with nothing held is not held back: it fails at once.
    FileStream stream("/dev/full", FileStream::Mode::create);
    std::string big(size, 'B');
    stream.writeExact(big.data(), static_cast<std::uint16_t>(big.size()));
    EXPECT_EQ(stream.status, StreamWriteError) << size;
  }
}

TEST(FileStreamPositions, PositionsBeyond32BitsReadNothingAndAreNotReportedWrapped) {
  fixtures::TemporaryDirectory dir;
  writeFile(inDir(dir, "f"), "0123456789");
  FileStream stream(inDir(dir, "f"), FileStream::Mode::read);
  const std::int64_t far = 0x100000004LL;  // 4 beyond 2^32: a wrapped position would be 4
  stream.seek64(far);
  EXPECT_EQ(stream.status, 0);
  EXPECT_EQ(stream.getPos64(), far);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(stream.read(buffer, 4), 0);
  EXPECT_EQ(stream.status, 0);
  // The same position that getPos64 reports without trouble does not fit 31 bits, so getPos fails
  // and records the error instead of returning 4.
  EXPECT_EQ(stream.getPos(), -1);
  EXPECT_EQ(stream.status, StreamPositionError);
}

TEST(FileStreamPositions, SizeBeyond31BitsIsAnError) {
  fixtures::TemporaryDirectory dir;
  FileStream stream(inDir(dir, "sparse"), FileStream::Mode::create);
  stream.seek64(0x80000000LL);  // 2^31: no longer a non-negative 32-bit size
  // Truncating beyond the end extends the file to 2^31 bytes, one more than the largest size
  // getSize can return. On file systems with sparse files this takes hardly any disk space.
  stream.truncate();
  if (stream.status != 0) GTEST_SKIP() << "no large sparse files here";
  EXPECT_EQ(stream.getSize(), -1);
  EXPECT_EQ(stream.status, StreamPositionError);
  EXPECT_EQ(stream.errorInfo, EOVERFLOW);
}

}  // namespace
