/*
 * Checks that the width, closed state and link state a MeasuredText carries along match a fresh
 * measurement of its bytes. A long random run mixes the ways of changing one text and compares
 * after each step; two short tests pin down appending a text's own bytes and the cut at 255 bytes.
 */
#include "format/measured_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

FontWidths distinctWidths() {
  // Distinct widths show which bytes were counted.
  FontWidths widths;
  // Widths run from 1 to 61 and then repeat, so 'a' (97) gets 37 and 'b' gets 38. None is 0, so a
  // plain byte left out of the sum shows.
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(1 + c % 61);
  return widths;
}

// Stricter than appendWritten asks: byte 11 is refused everywhere, though it may stand in front of
// a '['.
bool isCode(char c) {
  return c == '\x01' || c == '\x02' || c == '\x03' || c == '\x0b' || c == '\x10' || c == '\x11';
}

// Whatever is done to a measured text, its measure is what measuring it whole gives.
void expectMeasuredAsItStands(const MeasuredText& text, const FontWidths& widths,
                              const std::string& step) {
  // Computed from the bytes alone, without the stored measure, so a stored value that has drifted
  // shows up here.
  TextMeasure whole = measureText(text, widths);
  EXPECT_EQ(text.width(), whole.width) << step;
  EXPECT_EQ(text.closed(), whole.closed) << step;
  EXPECT_EQ(text.openLink(), hasOpenLink(text)) << step;
  EXPECT_EQ(text.holdsLinkByte(),
            text.view().find_first_of("\x10\x11") != std::string_view::npos)
      << step;
}

TEST(MeasuredTextTest, TheMeasureFollowsEveryChange) {
  FontWidths widths = distinctWidths();
  // Codes, parts of codes and the ':' of an anchor part come often; so does the limit.
  const char steering[] = {'\x01', '\x02', '\x03', '\x0b', '\x10', '\x11', ':', '0', 'a', 'Z'};
  // The fixed seed gives the same numbers on each run, so the step named in a failure can be
  // reached again.
  std::mt19937 random(31337);
  MeasuredText text(widths);
  // Built on the same widths as text, because appending it adds its stored width without measuring
  // again.
  MeasuredText other(widths);
  for (int step = 0; step < 20000; ++step) {
    std::string piece(random() % 12, '\0');
    for (char& c : piece) {
      c = random() % 2 ? steering[random() % sizeof steering] : static_cast<char>(random());
    }
    std::string what;
    switch (random() % 11) {
      case 0:
      case 1:
        text.append(piece);
        what = "append";
        break;
      case 2:
        other.assign(piece);
        text.append(other);
        what = "append measured";
        break;
      case 3:
        text.popBack();
        what = "pop";
        break;
      case 4:
        text.truncate(random() % 256);
        what = "truncate";
        break;
      case 5:
        text = piece;
        what = "assign";
        break;
      case 6: {
        // Plain bytes: no codes, whose width the caller adds up.
        std::string plain;
        std::int32_t width = 0;
        for (char c : piece) {
          if (isCode(c)) continue;
          plain += c;
          width += widths[static_cast<unsigned char>(c)];
        }
        // appendWritten does not cut, so a piece larger than the room is skipped.
        if (plain.size() <= text.room()) {
          std::memcpy(text.writeArea(), plain.data(), plain.size());
          text.appendWritten(plain.size(), width);
          what = "append written";
        }
        break;
      }
      case 7:
        // The byte's width is added without a look for codes, so a code is replaced by a space.
        if (!piece.empty()) text.appendPlainByte(isCode(piece[0]) ? ' ' : piece[0]);
        what = "append a byte";
        break;
      case 8:
        // Bytes of the text itself, which the append must read before it writes over them.
        text.append(text.view().substr(random() % (text.size() + 1)));
        what = "append its own end";
        break;
      case 9:
        if (random() % 2) {
          text.appendCode(linkCode(static_cast<PageId>(random() % 32768),
                                   static_cast<std::int16_t>(random() % 3 * (random() % 999))));
          what = "append a link code";
          break;
        }
        if (random() % 2) {
          text.appendCode(std::string(1, kAnchorMark) +
                          anchorCode(static_cast<std::int16_t>(1 + random() % 5624)).str());
          what = "append an anchor mark";
          break;
        }
        // Reached when both coin tosses fail, a quarter of the time.
        [[fallthrough]];
      default:
        // Clearing is kept rare, about one step in 440, so that the text has time to grow to the
        // limit.
        if (random() % 50 == 0) text.clear();
        what = "clear";
    }
    ASSERT_LE(text.size(), MeasuredText::capacity);
    expectMeasuredAsItStands(text, widths, what + " at step " + std::to_string(step));
    // Later steps build on the same text and would only repeat the failure.
    if (testing::Test::HasFailure()) return;
  }
}

TEST(MeasuredTextTest, AppendsItsOwnBytes) {
  FontWidths widths = distinctWidths();
  MeasuredText text(widths);
  // The literal is split because the hex escape would otherwise take 'c' and 'd' as further
  // digits.
  text.append("ab\x11" "cd");
  text.append(text.view());
  // Bytes 1 to 3 are 'b', 17 and 'c', so the text grows from 10 to 13 bytes.
  text.append(text.view().substr(1, 3));
  EXPECT_EQ(text.view(), "ab\x11" "cdab\x11" "cdb\x11" "c");
  expectMeasuredAsItStands(text, widths, "own bytes");
  text.assign("wxyz");
  text.append(text.view().substr(2));
  EXPECT_EQ(text.view(), "wxyzyz");
  expectMeasuredAsItStands(text, widths, "own plain bytes");
}

TEST(MeasuredTextTest, AppendsAreCutAtTheLimit) {
  FontWidths widths;
  MeasuredText text(widths);
  text.append(std::string(250, 'a'));
  // Only 5 bytes of room are left: "bcdef" goes in, while 'g', 'h' and the 17 are cut.
  text.append("bcdefgh\x11");
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.width(), 255 * 8);
  EXPECT_FALSE(text.openLink());  // the 17 was cut off
  EXPECT_TRUE(text.full());
}

}  // namespace
