/*
 * Checks lookups, chains and damaged files through ResourceReader, on small RZ files built in
 * memory and written to a temporary directory. The tests open a file, select a resource by id,
 * then seek and read relative to its first byte. In the files spelled out by hand, an 8-byte
 * header (magic, directory position, entry count) is followed by the data and then by directory
 * entries of 10 bytes: id, position from the start of the file, and size. Errors stay recorded in
 * a reader, so tests that go on after a failed read call clearError first.
 */
#include "res/resource_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fixtures/rz_builder.h"
#include "fixtures/program_runner.h"

namespace {

// The path of an entry of the directory.
std::string inDir(const fixtures::TemporaryDirectory& dir, std::string_view name) {
  return (dir.path() / name).string();
}

using fixtures::buildRz;
using fixtures::le16;
using fixtures::le32;
using fixtures::RzResource;

// Does not look at the stream's status, so a file that cannot be opened also reaches
// ResourceReader::open; one of the tests below relies on that.
std::unique_ptr<ResourceReader> openReader(const std::string& path) {
  return ResourceReader::open(std::make_unique<FileStream>(path, FileStream::Mode::read));
}

// A reader on a file holding these bytes.
std::unique_ptr<ResourceReader> readerOn(const fixtures::TemporaryDirectory& dir,
                                         const std::string& name, const std::string& bytes) {
  fixtures::writeFile(inDir(dir, name), bytes);
  std::unique_ptr<ResourceReader> reader = openReader(inDir(dir, name));
  // An ASSERT macro returns without a value and cannot be used in a function that returns one, so
  // a failure is only noted here; tests that would use a null reader assert it again.
  EXPECT_TRUE(reader);
  return reader;
}

// The x filling makes sure that zeros found in the result were put there by readExact.
std::string readBytes(Stream& stream, std::uint16_t count) {
  std::string bytes(count, 'x');
  stream.readExact(bytes.data(), count);
  return bytes;
}

// Selects the resources out of file order, so each lookup has to set both start and size anew and
// go back to position 0, although the previous resource was left in the middle or at its end.
TEST(ResourceReaderSelect, FindsEachResourceWithItsSizeAtItsFirstByte) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "a.res",
                         buildRz({{15000, "0123456789"}, {15001, ""}, {11111, "abcde"}}));
  EXPECT_EQ(reader->entryCount(), 3);

  ASSERT_TRUE(reader->selectResource(11111));
  EXPECT_EQ(reader->getSize(), 5);
  EXPECT_EQ(reader->getPos(), 0);
  EXPECT_EQ(readBytes(*reader, 5), "abcde");
  EXPECT_EQ(reader->getPos(), 5);

  ASSERT_TRUE(reader->selectResource(15000));
  EXPECT_EQ(reader->resourceSize(), 10);
  reader->seek(4);
  EXPECT_EQ(reader->getPos(), 4);
  EXPECT_EQ(readBytes(*reader, 3), "456");

  ASSERT_TRUE(reader->selectResource(15001));
  EXPECT_EQ(reader->getSize(), 0);
  EXPECT_EQ(reader->status, 0);
}

TEST(ResourceReaderSelect, FirstOfTwoEntriesWithOneIdWins) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "a.res", buildRz({{11111, "first"}, {7, "x"}, {11111, "later!"}}));
  ASSERT_TRUE(reader->selectResource(11111));
  EXPECT_EQ(reader->getSize(), 5);
  EXPECT_EQ(readBytes(*reader, 5), "first");
}

// A resource's size does not limit reading. The data of resource 2 directly follows that of
// resource 1, so 7 bytes read from a resource of 3 run on into "defg".
TEST(ResourceReaderSelect, ReadingGoesOnPastTheResourceEnd) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "a.res", buildRz({{1, "abc"}, {2, "defg"}}));
  ASSERT_TRUE(reader->selectResource(1));
  EXPECT_EQ(readBytes(*reader, 7), "abcdefg");
  EXPECT_EQ(reader->getPos(), 7);
  EXPECT_EQ(reader->status, 0);
}

// The failed lookup must leave start and size alone: the size is still 4, and position 1 still
// means the "e" of resource 2.
TEST(ResourceReaderSelect, MissingIdKeepsTheEarlierSelection) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "a.res", buildRz({{1, "abc"}, {2, "defg"}}));
  ASSERT_TRUE(reader->selectResource(2));
  EXPECT_FALSE(reader->selectResource(3));
  EXPECT_EQ(reader->getSize(), 4);
  reader->seek(1);
  EXPECT_EQ(readBytes(*reader, 2), "ef");
}

// At 10 bytes an entry, 6553 entries are the most that fit in 65535 bytes, so 7000 entries, or
// 70000 bytes, must be read in several pieces. Each resource holds its own id in digits, which
// shows whether the entry found belongs to the id asked for; 6554 is the first entry beyond that
// limit.
TEST(ResourceReaderSelect, DirectoryBeyond6553EntriesIsHeldWhole) {
  fixtures::TemporaryDirectory dir;
  std::vector<RzResource> resources;
  for (int i = 0; i < 7000; ++i) {
    resources.push_back({static_cast<std::int16_t>(i + 1), std::to_string(i + 1)});
  }
  auto reader = readerOn(dir, "big.res", buildRz(resources));
  EXPECT_EQ(reader->entryCount(), 7000);
  ASSERT_TRUE(reader->selectResource(7000));
  EXPECT_EQ(reader->getSize(), 4);
  EXPECT_EQ(readBytes(*reader, 4), "7000");
  ASSERT_TRUE(reader->selectResource(6554));
  EXPECT_EQ(readBytes(*reader, 4), "6554");
}

// Three readers C -> B -> Q, as the chain stands when C was opened last.
class ResourceReaderChain : public ::testing::Test {
 protected:
  void SetUp() override {
    head = readerOn(dir, "c.res", buildRz({{500, "C's own"}}));
    auto b = readerOn(dir, "b.res", buildRz({{1, "pad"}, {3903, "font of B"}}));
    auto q = readerOn(dir, "q.res",
                      buildRz({{3903, "font of QX"}, {11111, "contents of QX"}, {9, "nine"}}));
    // The tail is joined first, because each call moves the reader it appends and leaves the local
    // pointer empty.
    chainReader(*b, std::move(q));
    chainReader(*head, std::move(b));
  }

  // Declared before head so that it is destroyed after it: the readers close their files before
  // the directory object goes.
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceReader> head;
};

// Id 3903 is in both B and QX, and B comes first. Its data lies behind "pad", so the right bytes
// appear only when head passes seeks and reads on to B, which adds its own start. Selecting 500 at
// the end shows that head returns to its own file after serving from others.
TEST_F(ResourceReaderChain, TheFirstReaderThatHoldsTheIdServesIt) {
  ASSERT_TRUE(head->selectResource(3903));
  EXPECT_EQ(head->getSize(), 9);
  EXPECT_EQ(head->getPos(), 0);
  EXPECT_EQ(readBytes(*head, 9), "font of B");
  head->seek(4);
  EXPECT_EQ(head->getPos(), 4);
  EXPECT_EQ(readBytes(*head, 5), " of B");

  ASSERT_TRUE(head->selectResource(11111));
  EXPECT_EQ(head->getSize(), 14);
  head->seek(9);
  EXPECT_EQ(readBytes(*head, 5), "of QX");

  ASSERT_TRUE(head->selectResource(500));
  EXPECT_EQ(readBytes(*head, 7), "C's own");
  EXPECT_EQ(head->status, 0);
}

// Position 10 of "contents of QX" leaves 4 bytes, "f QX"; the other 4 come from the next resource
// in QX's file, not from the file of head.
TEST_F(ResourceReaderChain, ReadingPastAResourceDownTheChainGoesOnInItsFile) {
  ASSERT_TRUE(head->selectResource(11111));
  head->seek(10);
  EXPECT_EQ(readBytes(*head, 8), "f QXnine");
}

TEST_F(ResourceReaderChain, AnIdThatNoReaderHoldsIsNotFound) {
  EXPECT_FALSE(head->selectResource(4242));
}

TEST_F(ResourceReaderChain, ChainingAppendsAtTheEnd) {
  chainReader(*head, readerOn(dir, "last.res", buildRz({{9, "ignored"}, {77, "appended"}})));
  ASSERT_TRUE(head->selectResource(77));
  EXPECT_EQ(readBytes(*head, 8), "appended");
  ASSERT_TRUE(head->selectResource(9));  // QX.RES comes before the file chained after it
  EXPECT_EQ(readBytes(*head, 4), "nine");
}

TEST(ResourceReaderShortReads, ReadExactPastTheFileZeroesAndRecordsInTheReader) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "a.res", buildRz({{1, "abc"}, {2, "defg"}}));
  ASSERT_TRUE(reader->selectResource(2));
  // Counted from the start of resource 2: its 4 bytes and the two directory entries of 10 bytes
  // behind it reach the end of the file at 24, so this is position 21.
  reader->seek(4 + 10 * 2 - 3);  // three bytes before the end of the file
  EXPECT_EQ(readBytes(*reader, 8), std::string(8, '\0'));
  EXPECT_EQ(reader->status, StreamReadError);
  EXPECT_EQ(readBytes(*reader, 8), std::string(8, '\0'));

  // The file itself is fine: once the error is cleared, the reader reads again.
  reader->clearError();
  ASSERT_TRUE(reader->selectResource(1));
  EXPECT_EQ(readBytes(*reader, 3), "abc");
  EXPECT_EQ(reader->status, 0);
}

TEST(ResourceReaderShortReads, OffsetsNear2To32ReadNothingInsteadOfWrapping) {
  fixtures::TemporaryDirectory dir;
  // A resource that claims its records lie at X + 6 with X near 2^32: wrapped in 32 bits, the
  // position would land on the resource's own first bytes.
  std::string resource = "HEAD" + le32(0xFFFFFFFAu) + "recordsrecords";
  auto reader = readerOn(dir, "a.res", buildRz({{3903, resource}}));
  ASSERT_TRUE(reader->selectResource(3903));
  // The sum is taken in 64 bits: 0xFFFFFFFA + 6 is 0x100000000, which in 32 bits would be 0 and
  // read "HEAD" as if it were a record.
  reader->seek64(std::int64_t{0xFFFFFFFAu} + 6);
  EXPECT_EQ(reader->getPos64(), std::int64_t{0x100000000});
  EXPECT_EQ(readBytes(*reader, 8), std::string(8, '\0'));
  EXPECT_EQ(reader->status, StreamReadError);

  reader->clearError();
  ASSERT_TRUE(reader->selectResource(3903));
  EXPECT_EQ(readBytes(*reader, 4), "HEAD");
  EXPECT_EQ(reader->status, 0);
}

// The missing header reads as zeros, so the count is 0. Such a reader must still work as the head
// of a chain: its lookup clears its own selection and then asks the next reader, and the read
// error from the header must not spoil what that one delivers.
TEST(ResourceReaderDamaged, EmptyFileGivesAnEmptyDirectoryThatPassesDownTheChain) {
  fixtures::TemporaryDirectory dir;
  auto reader = readerOn(dir, "empty.res", "");
  EXPECT_EQ(reader->entryCount(), 0);
  EXPECT_FALSE(reader->selectResource(1));
  EXPECT_EQ(reader->getSize(), 0);

  chainReader(*reader, readerOn(dir, "q.res", buildRz({{1, "one"}})));
  ASSERT_TRUE(reader->selectResource(1));
  EXPECT_EQ(reader->getSize(), 3);
  EXPECT_EQ(readBytes(*reader, 3), "one");
}

// The stream arrives with its open error recorded, its header reads as zeros, and a reader with no
// entries comes out. Code that has to report a missing file must therefore check the stream's
// status before making a reader.
TEST(ResourceReaderDamaged, FileThatCannotBeOpenedStillGivesAReader) {
  fixtures::TemporaryDirectory dir;
  auto reader = openReader(inDir(dir, "missing.res"));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->entryCount(), 0);
  EXPECT_FALSE(reader->selectResource(1));
}

TEST(ResourceReaderDamaged, HeadersThatDoNotFitTheFileGiveNoResources) {
  const std::string data = "0123456789";
  // One entry, valid by itself: id 5, with its 10 bytes of data at position 8, right after the
  // header. The directory belongs at 8 + 10 = 18, and each case departs from that layout in one
  // respect.
  const std::string directory = le16(5) + le32(8) + le32(10);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"count far beyond the file", "RZ" + le32(18) + le16(65535) + data + directory},
      {"directory past the end", "RZ" + le32(1000) + le16(1) + data + directory},
      {"directory position at 2^31", "RZ" + le32(0x80000000u) + le16(1) + data + directory},
      {"directory position at 2^32 - 1", "RZ" + le32(0xFFFFFFFFu) + le16(1) + data + directory},
      {"directory cut short", "RZ" + le32(18) + le16(1) + data + directory.substr(0, 9)},
  };
  for (const Case& c : cases) {
    fixtures::TemporaryDirectory dir;
    auto reader = readerOn(dir, "bad.res", c.bytes);
    ASSERT_TRUE(reader) << c.what;
    // The count from the header stays even when the directory cannot be read whole, but all
    // entries are then zero. Id 5 is therefore not found, whereas a lookup of id 0 would match a
    // zeroed entry.
    EXPECT_FALSE(reader->selectResource(5)) << c.what;
  }
}

// The file is 8 + 10 + 3 * 10 = 48 bytes long. Entry 1 must be taken as lying at 2147483652,
// beyond the end, and not at a negative position that might be moved to the start of the file.
TEST(ResourceReaderDamaged, EntriesBeyond2To31ReadAsZerosOrNegativeSizes) {
  fixtures::TemporaryDirectory dir;
  std::string data = "0123456789";
  std::string bytes = "RZ" + le32(18) + le16(3) + data +      //
                      le16(1) + le32(0x80000004u) + le32(4) +  // wraps to -2^31 + 4
                      le16(2) + le32(8) + le32(0xFFFFFFF0u) +  // size reads as negative
                      le16(3) + le32(0xFFFFFFFFu) + le32(2);
  auto reader = readerOn(dir, "bad.res", bytes);
  ASSERT_EQ(reader->entryCount(), 3);

  ASSERT_TRUE(reader->selectResource(1));
  EXPECT_EQ(reader->getSize(), 4);
  EXPECT_EQ(readBytes(*reader, 4), std::string(4, '\0'));
  EXPECT_EQ(reader->status, StreamReadError);
  reader->clearError();

  ASSERT_TRUE(reader->selectResource(2));
  // 0xFFFFFFF0 reads as -16. The size does not affect reading, so the data at position 8 is still
  // delivered.
  EXPECT_LT(reader->getSize(), 0);
  EXPECT_EQ(readBytes(*reader, 4), "0123");

  ASSERT_TRUE(reader->selectResource(3));
  // Start and offset add up to 0xFFFFFFFF + 0x7FFFFFFF = 6442450942, which only fits in 64 bits;
  // the read has to find nothing there.
  reader->seek(0x7FFFFFFF);
  EXPECT_EQ(readBytes(*reader, 2), std::string(2, '\0'));
}

// The directory is the last part of the file, so a cut of even one byte leaves it short, and a
// short directory is zeroed as a whole. Resource 2 is therefore found at the full length only,
// even where its data and its own entry are still there. Below 8 bytes the header is short too and
// the count is 0.
TEST(ResourceReaderDamaged, EveryTruncationOfAFileIsSafe) {
  const std::string whole = buildRz({{1, "first"}, {2, "second"}, {3, "third"}});
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    fixtures::TemporaryDirectory dir;
    auto reader = readerOn(dir, "cut.res", whole.substr(0, length));
    ASSERT_TRUE(reader);
    bool complete = length == whole.size();
    EXPECT_EQ(reader->selectResource(2), complete) << "length " << length;
    if (complete) {
      EXPECT_EQ(readBytes(*reader, 6), "second");
    }
  }
}

// The fixed seed gives the same files on each run. Nothing is expected of the bytes read; the test
// asks that a reader is made for each file and that lookups, seeks (negative ones among them) and
// reads run to the end.
TEST(ResourceReaderDamaged, GarbageFilesNeverReadOutsideTheirBuffers) {
  std::mt19937 random(20240);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 64, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (round % 2 == 0 && bytes.size() >= 8) {
      // Bytes 6 and 7 are the header's entry count, low byte first, so the count becomes 0 to 7. A
      // fully random count would nearly always ask for more entries than 63 bytes can hold.
      bytes[6] = static_cast<char>(random() % 8);  // a small count, so entries get read
      bytes[7] = 0;
    }
    fixtures::TemporaryDirectory dir;
    auto reader = readerOn(dir, "junk.res", bytes);
    ASSERT_TRUE(reader);
    for (int lookup = 0; lookup < 4; ++lookup) {
      if (!reader->selectResource(static_cast<std::int16_t>(random()))) continue;
      reader->seek(static_cast<std::int32_t>(random()));
      readBytes(*reader, 16);
      reader->clearError();
    }
  }
}

// Reads the font by the same steps as loadFontWidths: X at offset 4, records from X + 6, the width
// in bytes 6 and 7 of each 8-byte record. If the layout changes in one place, this test and that
// function have to change with it.
TEST(ResourceReaderFixture, QxResImageHoldsTheFontWhereItsRecordsAreLookedFor) {
  fixtures::TemporaryDirectory dir;
  fixtures::FontWidthTable widths = fixtures::sampleWidths();
  // Widths of 0 and 256 show that the image keeps the 16-bit values as they are: the loader would
  // replace the 0 by 8, and 256 needs the high byte.
  widths[65] = 0;
  widths[66] = 256;
  auto reader = readerOn(dir, "qx.res", fixtures::qxResImage(widths));

  ASSERT_TRUE(reader->selectResource(fixtures::fontResourceId));
  reader->seek(4);
  std::string offset = readBytes(*reader, 4);
  // Each char goes through unsigned char first, since a negative one would set all the higher bits
  // of the result.
  std::uint32_t x = static_cast<unsigned char>(offset[0]) |
                    static_cast<unsigned char>(offset[1]) << 8 |
                    static_cast<unsigned char>(offset[2]) << 16 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(offset[3])) << 24;
  EXPECT_EQ(x, fixtures::fontRecordOffset);
  reader->seek64(std::int64_t{x} + 6);
  for (int n = 0; n < 256; ++n) {
    std::string record = readBytes(*reader, 8);
    std::uint16_t width = static_cast<std::uint16_t>(static_cast<unsigned char>(record[6]) |
                                                     static_cast<unsigned char>(record[7]) << 8);
    EXPECT_EQ(width, widths[n]) << "character " << n;
  }
  // The 256 records end exactly where the resource does, so the size in the directory covers the
  // whole font.
  EXPECT_EQ(reader->getPos(), reader->getSize());
  EXPECT_EQ(reader->status, 0);

  ASSERT_TRUE(reader->selectResource(fixtures::contentsResourceId));
  std::string contents = fixtures::defaultContentsPage();
  EXPECT_EQ(reader->getSize(), static_cast<std::int32_t>(contents.size()));
  EXPECT_EQ(readBytes(*reader, static_cast<std::uint16_t>(contents.size())), contents);
  // The literal is split after \x11 because a hex escape takes in all the hex digits that follow
  // it; joined, the digits 00010 would become part of the escape.
  EXPECT_NE(contents.find("\x11" "00010Getting started\x10\n"), std::string::npos);
}

}  // namespace
