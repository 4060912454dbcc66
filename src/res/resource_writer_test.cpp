/*
 * Checks the writer by the bytes of the files it leaves and by its status, positions and sizes
 * along the way. The helpers create a writer, feed it resources and read the file back, to be
 * compared with bytes spelled out here, with those of a separate builder or with parsed entries.
 * Failures are brought about by a writer that gets no further directory block, by too many entries
 * and by a device that accepts no data.
 */
#include "res/resource_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/rz_builder.h"
#include "fixtures/program_runner.h"
#include "res/resource_reader.h"

namespace {

// The path of an entry of the directory.
std::string inDir(const fixtures::TemporaryDirectory& dir, std::string_view name) {
  return (dir.path() / name).string();
}

using fixtures::le16;
using fixtures::le32;
using fixtures::readFile;
using fixtures::RzEntry;
using fixtures::RzResource;

std::unique_ptr<ResourceWriter> createWriter(const std::string& path) {
  auto file = std::make_unique<FileStream>(path, FileStream::Mode::create);
  EXPECT_EQ(file->status, 0);
  return ResourceWriter::create(std::move(file));
}

// Writes the text with writeExact, in pieces that a 16-bit count can hold.
void writeText(Stream& stream, const std::string& text) {
  // A text of 70000 bytes goes as 60000 and 10000; an empty one makes no call.
  for (std::size_t at = 0; at < text.size(); at += 60000) {
    std::size_t piece = std::min<std::size_t>(60000, text.size() - at);
    stream.writeExact(text.data() + at, static_cast<std::uint16_t>(piece));
  }
}

// Writes the resources in order, one beginResource each, and closes the file.
std::string writeResources(const std::string& path, const std::vector<RzResource>& resources) {
  std::unique_ptr<ResourceWriter> writer = createWriter(path);
  for (const RzResource& resource : resources) {
    // Neighbouring resources need different ids: beginResource would take a repeated one as the
    // same resource, and the second text would overwrite the first.
    EXPECT_TRUE(writer->beginResource(resource.id));
    writeText(*writer, resource.bytes);
  }
  EXPECT_EQ(writer->status, 0);
  EXPECT_TRUE(writer->close());
  return readFile(path);
}

TEST(ResourceWriterFile, WithoutResourcesTheFileIsTheHeaderAlone) {
  fixtures::TemporaryDirectory dir;
  EXPECT_EQ(writeResources(inDir(dir, "out.res"), {}), "RZ" + le32(8) + le16(0));
}

TEST(ResourceWriterFile, ThreeResourcesGiveTheirEntriesInTheOrderBegun) {
  fixtures::TemporaryDirectory dir;
  std::string data = writeResources(
      inDir(dir, "out.res"), {{15000, "0123456789"}, {15001, ""}, {11111, "abcde"}});
  // The directory lies at 8 + 10 + 5 = 23. The empty resource 15001 adds no bytes, so it and 11111
  // share position 18.
  std::string expected = "RZ" + le32(23) + le16(3) + "0123456789" + "abcde" +  //
                         le16(15000) + le32(8) + le32(10) +                   //
                         le16(15001) + le32(18) + le32(0) +                   //
                         le16(11111) + le32(18) + le32(5);
  EXPECT_EQ(data, expected);
}

TEST(ResourceWriterFile, MatchesTheLayoutForEveryDirectoryShape) {
  std::vector<RzResource> sixtyFive;
  for (int i = 0; i < 65; ++i) {
    sixtyFive.push_back({static_cast<std::int16_t>(15000 + i), std::string(i % 7, 'a' + i % 26)});
  }
  std::vector<RzResource> oneHundredTwentyNine;
  // Two full blocks of 64 and one entry in a third.
  for (int i = 0; i < 129; ++i) {
    std::int16_t id = i % 2 ? 7 : 8;  // alternating ids: every begin makes an entry
    oneHundredTwentyNine.push_back({id, "x" + std::to_string(i)});
  }
  // The 70000-byte resource takes two writes and puts the next one at 70008, a position that needs
  // more than 16 bits.
  const std::vector<std::vector<RzResource>> cases = {
      {{1, "only"}},
      {{7, "seven"}, {8, "eight"}, {7, "again"}},  // a repeated id after another makes an entry
      {{32767, std::string(70000, 'L')}, {1, ""}},
      sixtyFive,  // the 65th entry lies in a second block
      oneHundredTwentyNine,
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    fixtures::TemporaryDirectory dir;
    EXPECT_EQ(writeResources(inDir(dir, "out.res"), cases[i]), fixtures::buildRz(cases[i]))
        << "case " << i;
  }
}

TEST(ResourceWriterFile, SixtyFifthEntryIsListedAfterTheFirstSixtyFour) {
  fixtures::TemporaryDirectory dir;
  std::vector<RzResource> resources;
  for (int i = 0; i < 65; ++i) resources.push_back({static_cast<std::int16_t>(100 + i), "ab"});
  fixtures::ParsedRz parsed = fixtures::parseRz(writeResources(inDir(dir, "out.res"), resources));
  ASSERT_TRUE(parsed.whole);
  EXPECT_EQ(parsed.magic, "RZ");
  EXPECT_EQ(parsed.count, 65);
  EXPECT_EQ(parsed.directoryPosition, 8u + 65 * 2);
  ASSERT_EQ(parsed.entries.size(), 65u);
  // The last entry of the first block, at 134, and the first of the second, at 136, show that the
  // list is written in order across the block boundary.
  EXPECT_EQ(parsed.entries[63], (RzEntry{163, 8 + 63 * 2, 2}));
  EXPECT_EQ(parsed.entries[64], (RzEntry{164, 8 + 64 * 2, 2}));
}

TEST(ResourceWriterBegin, SameIdTwiceInARowRewritesTheResourceWithoutShrinkingIt) {
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
  ASSERT_TRUE(writer->beginResource(7));
  writeText(*writer, "0123456789");
  ASSERT_TRUE(writer->beginResource(7));
  // The second begin moves the position only; the size still runs to the end of the file.
  EXPECT_EQ(writer->getPos(), 0);
  EXPECT_EQ(writer->resourceSize(), 10);
  writeText(*writer, "abcd");
  EXPECT_EQ(writer->getPos(), 4);
  EXPECT_EQ(writer->resourceSize(), 10);
  // The position is now 12 in the file, yet the directory must go to 18: close() seeks to the end
  // first.
  ASSERT_TRUE(writer->close());
  EXPECT_EQ(readFile(inDir(dir, "out.res")),
            "RZ" + le32(18) + le16(1) + "abcd456789" + le16(7) + le32(8) + le32(10));
}

TEST(ResourceWriterBegin, PositionAndSizeCountFromTheResourceBegun) {
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
  ASSERT_TRUE(writer->beginResource(15000));
  EXPECT_EQ(writer->getPos(), 0);
  EXPECT_EQ(writer->resourceSize(), 0);
  writeText(*writer, "line one\n");
  ASSERT_TRUE(writer->beginResource(15001));
  EXPECT_EQ(writer->getPos(), 0);
  EXPECT_EQ(writer->resourceSize(), 0);
  // getSize is that of the resource, not of the file, which holds 8 + 9 = 17 bytes here.
  EXPECT_EQ(writer->getSize(), 0);
  writeText(*writer, "ab");
  EXPECT_EQ(writer->getPos(), 2);
  EXPECT_EQ(writer->resourceSize(), 2);
  EXPECT_EQ(writer->status, 0);
}

TEST(ResourceWriterBegin, RepeatedIdAfterAnotherIsFoundFirstByAReader) {
  fixtures::TemporaryDirectory dir;
  writeResources(inDir(dir, "out.res"), {{7, "first"}, {8, "eight"}, {7, "second"}});
  auto reader = ResourceReader::open(
      std::make_unique<FileStream>(inDir(dir, "out.res"), FileStream::Mode::read));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->entryCount(), 3);
  // Both entries with id 7 are in the directory; taking the later one would give "secon".
  ASSERT_TRUE(reader->selectResource(7));
  char buffer[5];
  reader->readExact(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), "first");
}

// A writer whose memory runs out after a number of further directory blocks.
class StarvedWriter : public ResourceWriter {
 public:
  // The first block is made outside newBlock and does not count against `blocks`.
  StarvedWriter(std::unique_ptr<FileStream> file, int blocks)
      : ResourceWriter(std::move(file), DirectoryBlock::make()), blocksLeft(blocks) {}

 protected:
  std::unique_ptr<DirectoryBlock> newBlock() override {
    // With 0 the first request already fails; with 1 one block is granted and the next refused.
    if (blocksLeft-- > 0) return ResourceWriter::newBlock();
    return nullptr;
  }

 private:
  int blocksLeft;
};

TEST(ResourceWriterBegin, NoMemoryForAFurtherBlockMakesNoEntryAndKeepsTheResource) {
  fixtures::TemporaryDirectory dir;
  StarvedWriter writer(
      std::make_unique<FileStream>(inDir(dir, "out.res"), FileStream::Mode::create), 0);
  // 64 entries fill the first block exactly without a call to newBlock; the next begin is the
  // first to need one.
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(writer.beginResource(static_cast<std::int16_t>(1000 + i)));
    writeText(writer, "ab");
  }
  EXPECT_FALSE(writer.beginResource(2000));
  EXPECT_EQ(writer.resourceSize(), 2);
  EXPECT_EQ(writer.getPos(), 2);
  writeText(writer, "cd");  // goes on in the last resource that has an entry
  EXPECT_EQ(writer.resourceSize(), 4);
  ASSERT_TRUE(writer.close());

  fixtures::ParsedRz parsed = fixtures::parseRz(readFile(inDir(dir, "out.res")));
  ASSERT_EQ(parsed.entries.size(), 64u);
  // The failed begin stored size 2 for 1063; close() computes it again and finds 4, with "cd"
  // included.
  EXPECT_EQ(parsed.entries.back(), (RzEntry{1063, 8 + 63 * 2, 4}));
}

TEST(ResourceWriterClose, UntilClosedTheFileIsUnfinishedAndTheDestructorKeepsItSo) {
  fixtures::TemporaryDirectory dir;
  {
    std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
    ASSERT_TRUE(writer->beginResource(15000));
    EXPECT_EQ(readFile(inDir(dir, "out.res")), "rz" + std::string(6, '\0'));
    writeText(*writer, "page text\n");
    // A fatal error unwinds through here: the writer goes without being closed.
  }
  // The destructor closes the file, so the text arrives, but it adds no directory and leaves the
  // header as it was.
  EXPECT_EQ(readFile(inDir(dir, "out.res")), "rz" + std::string(6, '\0') + "page text\n");
}

TEST(ResourceWriterClose, SecondCloseAndLaterBeginsFail) {
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
  ASSERT_TRUE(writer->beginResource(1));
  writeText(*writer, "x");
  ASSERT_TRUE(writer->close());
  EXPECT_FALSE(writer->close());
  EXPECT_FALSE(writer->beginResource(2));
  writer.reset();
  EXPECT_EQ(readFile(inDir(dir, "out.res")), fixtures::buildRz({{1, "x"}}));
}

TEST(ResourceWriterClose, MoreEntriesThanTheCountCanHoldIsAFailure) {
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
  // 65536 is one more than 16 bits hold and would be stored as 0. The ids alternate because a
  // repeated one would make no entry.
  for (int i = 0; i < 65536; ++i) ASSERT_TRUE(writer->beginResource(i % 2 ? 1 : 2));
  EXPECT_EQ(writer->status, 0);
  EXPECT_FALSE(writer->close());
}

TEST(ResourceWriterErrors, FailedWritesReachTheWriterStatusAndTheClose) {
  // On Linux, writes to /dev/full fail with ENOSPC, as on a disk with no space left; other systems
  // may lack it.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  {
    // A write that fails at once is short: writeExact on the writer records it.
    std::unique_ptr<ResourceWriter> writer = createWriter("/dev/full");
    ASSERT_TRUE(writer);
    writeText(*writer, std::string(40000, 'p'));
    EXPECT_EQ(writer->status, StreamWriteError);
    // The short write is noted by writeExact itself, without the system's error code; the next
    // case gets ENOSPC because noteFileError copies it from the file.
    EXPECT_EQ(writer->errorInfo, 0);
    EXPECT_FALSE(writer->close());
  }
  {
    // Small writes may fail only when they are handed over; asking for the page's size (as
    // every page does when it ends) records the failure in the writer.
    std::unique_ptr<ResourceWriter> writer = createWriter("/dev/full");
    ASSERT_TRUE(writer);
    writeText(*writer, "a line\n");
    EXPECT_EQ(writer->status, 0);
    writer->resourceSize();
    EXPECT_EQ(writer->status, StreamWriteError);
    EXPECT_EQ(writer->errorInfo, ENOSPC);
    EXPECT_FALSE(writer->close());
  }
  {
    std::unique_ptr<ResourceWriter> writer = createWriter("/dev/full");
    ASSERT_TRUE(writer);
    // Nothing has been written for a resource yet: the failure found while beginResource asks for
    // the file's size is that of the header.
    writer->beginResource(15000);
    EXPECT_EQ(writer->status, StreamWriteError);
    EXPECT_FALSE(writer->close());
  }
}

TEST(ResourceWriterErrors, TruncateIsNotSupplied) {
  fixtures::TemporaryDirectory dir;
  std::unique_ptr<ResourceWriter> writer = createWriter(inDir(dir, "out.res"));
  // Neither the writer nor ResourceStream overrides truncate, so the call ends in the base class,
  // which throws.
  EXPECT_THROW(writer->truncate(), AbstractMethodCall);
}

}  // namespace
