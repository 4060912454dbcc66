/*
 * Runs a table of texts through both functions and checks the text kept, the notes in their order,
 * and that the two functions agree.
 */
#include "format/shared_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string mark(const char* code) { return std::string("\x01") + code; }

}  // namespace

TEST(SharedMarks, OnlyMarksSideBySideShareTheFirstOfTheirRun) {
  struct Case {
    std::string text;
    std::string kept;
    std::vector<std::pair<int, int>> shared;  // number, kept number
  };
  // The literal is split because a hex escape would otherwise take in the digits after it.
  const std::string link = "\x11" "01:15001";  // an anchored link code: 9 bytes, no mark in it
  // Numbers here have two digits of base 75 counted from '0': "0:" is 10, "10" is 75.
  for (const Case& c : std::vector<Case>{
           {mark("01") + mark("02") + mark("03") + "Word", mark("01") + "Word", {{2, 1}, {3, 1}}},
           {mark("01") + "a" + mark("02"), mark("01") + "a" + mark("02"), {}},
           {mark("01") + link + mark("02"), mark("01") + link + mark("02"), {}},
           {mark("05") + mark("05") + mark("0:"), mark("05"), {{10, 5}}},
           {"x" + mark("01") + mark("02") + " " + mark("03") + mark("10"),
            "x" + mark("01") + " " + mark("03"), {{2, 1}, {75, 3}}},
       }) {
    // A run of equal numbers leaves no note, only a shorter text, so either sign tells of a run.
    EXPECT_EQ(holdsMarkRun(c.text), !c.shared.empty() || c.text != c.kept);
    std::vector<SharedMark> shared;
    EXPECT_EQ(shareMarkRuns(c.text, shared), c.kept);
    std::vector<std::pair<int, int>> pairs;
    for (const SharedMark& s : shared) pairs.emplace_back(s.number, s.keptNumber);
    EXPECT_EQ(pairs, c.shared);
  }
}
