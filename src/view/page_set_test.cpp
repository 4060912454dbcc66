/*
 * Writes small resource files, opens them as readers and checks the pages that come out. The first
 * test chains two files to see links followed, Ids hidden and files named; the others use one file
 * each, for the font and contents page and for a page of 70000 bytes.
 */
#include "view/page_set.h"

#include <gtest/gtest.h>

#include "fixtures/program_runner.h"
#include "fixtures/rz_builder.h"
#include "view/rz_file.h"

namespace {

// Gives each test a temporary directory of its own. The readers are locals of the test body, so
// they are destroyed before the directory is.
class PageSetTest : public ::testing::Test {
 protected:
  // A reader of the resources, written to a file of this name.
  std::unique_ptr<ResourceReader> reader(const std::string& name,
                                         const std::vector<fixtures::RzResource>& resources) {
    std::string path = (directory.path() / name).string();
    fixtures::writeFile(path, fixtures::buildRz(resources));
    std::string reason;
    std::unique_ptr<ResourceReader> opened = openRzFile(path, reason);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
    // after a failure the null reader still goes back to the test.
    EXPECT_TRUE(opened) << reason;
    return opened;
  }
  fixtures::TemporaryDirectory directory;
};

std::vector<std::int16_t> ids(const PageSet& set) {
  std::vector<std::int16_t> found;
  for (const ViewedPage& page : set.pages()) found.push_back(page.id);
  return found;
}

}  // namespace

// The file's own Ids come first, in its order and without the second 15001. Their links then queue
// 100 and 101, and page 100 adds 102, whose link to 103 finds nothing.
TEST_F(PageSetTest, FollowsLinksFromTheFileThroughTheChain) {
  std::unique_ptr<ResourceReader> file =
      reader("pagepak.res", {{15001, "\x02One\nto \x11" "00100Tarvo\x10 and \x11" "15000back\x10\n"},
                             {15000, "\x02Start\n\x11" "15001one\x10\n"},
                             {15001, "a second 15001, which no reader finds\n"},
                             {11111, "\x02New contents\n\x11" "00101x\x10\n"}});
  // QX.RES: its own contents page is hidden behind the file's, its page 100 links on to 102.
  std::unique_ptr<ResourceReader> qxRes = reader("qx.res", {{3903, "font"},
                                       {11111, "\x02Old contents\n"},
                                       {100, "\x02Tarvo start\n\x01" "01\x11" "00102on\x10\n"},
                                       {101, "\x02Keys\n"},
                                       {102, "\x02More\n\x11" "00103gone\x10\n"}});
  // The list has to be made before the move below, after which qxRes.get() would be null; the
  // chain then owns that reader, so the pointer stays good while file lives.
  std::vector<ChainFile> files = {{"pagepak.res", file.get()}, {"QX.RES", qxRes.get()}};
  chainReader(*file, std::move(qxRes));
  PageSet set = collectPages(*file, resourceIds(*file), FontWidths(), files);
  EXPECT_EQ(ids(set), (std::vector<std::int16_t>{15001, 15000, 11111, 100, 101, 102}));
  EXPECT_EQ(set.missing, (std::set<std::int32_t>{103}));
  EXPECT_TRUE(set.find(15000)->ownPage);
  EXPECT_TRUE(set.find(11111)->ownPage);
  EXPECT_FALSE(set.find(100)->ownPage);
  EXPECT_EQ(set.find(11111)->heading, "New contents");
  // The mark's code "01" gives (48 - 48) * 75 + (49 - 48) = 1.
  EXPECT_EQ(set.find(100)->anchors, (std::set<std::int32_t>{1}));
  EXPECT_EQ(set.find(15001)->heading, "One");
  // Each page is known by the first file of the chain that holds it.
  for (std::int16_t id : {15000, 15001, 11111}) EXPECT_EQ(set.find(id)->file, "pagepak.res") << id;
  for (std::int16_t id : {100, 101, 102}) EXPECT_EQ(set.find(id)->file, "QX.RES") << id;
}

TEST_F(PageSetTest, ShowsTarvosContentsPageUnlinkedAndLeavesTheFontOut) {
  std::unique_ptr<ResourceReader> file = reader("qx.res", {{3903, "font"}, {11111, "\x02" "Contents\n"}});
  // No list of files is passed, so the pages get no file name.
  PageSet set = collectPages(*file, resourceIds(*file), FontWidths());
  EXPECT_EQ(ids(set), (std::vector<std::int16_t>{11111}));
}

TEST_F(PageSetTest, ReadsAPageOver64KilobytesWhole) {
  std::string big(70000, 'x');
  // An LF at index 99, 199 and so on up to 69999 makes 700 lines of 100 bytes each.
  for (std::size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
  big.back() = '\n';
  std::unique_ptr<ResourceReader> file = reader("big.res", {{15000, "small\n"}, {15001, big}});
  std::string bytes;
  ASSERT_TRUE(readWholeResource(*file, 15001, bytes));
  EXPECT_EQ(bytes, big);
  ViewedPage page;
  ASSERT_TRUE(readPage(*file, 15001, FontWidths(), page));
  EXPECT_EQ(page.size, 70000);
  EXPECT_EQ(page.lines.size(), 700u);
  EXPECT_TRUE(page.whole);
  // Comes last because readPage resets the page even when it returns false.
  EXPECT_FALSE(readPage(*file, 15002, FontWidths(), page));
}
