#include "format/context_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ContextStackTest, TopFirstInAndOut) {
  ContextStack stack = "AUT";
  EXPECT_EQ(stack.str(), "AUT");
  EXPECT_TRUE(stack == "AUT");
  EXPECT_FALSE(stack == "TUA");
  EXPECT_EQ(stack.top(), 'A');
  EXPECT_EQ(stack.bottom(), 'T');
  stack.push('P');
  EXPECT_EQ(stack.str(), "PAUT");
  stack.pop();
  stack.pop();
  EXPECT_EQ(stack.str(), "UT");
  EXPECT_TRUE(stack.holds('T'));
  EXPECT_FALSE(stack.holds('A'));
  stack.pop();
  stack.pop();
  stack.pop();  // nothing left: nothing happens
  EXPECT_TRUE(stack.empty());
}

// Whether preformatted text is open follows every way a 'P' comes and goes, as a look for
// it among the letters would tell.
TEST(ContextStackTest, PreformattedAsTheLettersSay) {
  ContextStack stack;
  auto agrees = [&stack] {
    return stack.holdsPreformatted() == (stack.str().find('P') != std::string::npos);
  };
  EXPECT_FALSE(stack.holdsPreformatted());
  stack.push('P');
  stack.push('P');
  stack.push('A');
  EXPECT_TRUE(stack.holdsPreformatted());
  stack.pop();
  stack.pop();
  EXPECT_TRUE(stack.holdsPreformatted()) << "one of the two is still open";
  stack.pop();
  EXPECT_FALSE(stack.holdsPreformatted());
  // A full stack pushes its outermost letter out, a 'P' too.
  stack.push('P');
  for (std::size_t i = 1; i < ContextStack::capacity; ++i) stack.push('T');
  EXPECT_TRUE(stack.holdsPreformatted());
  stack.push('U');
  EXPECT_EQ(stack.size(), ContextStack::capacity);
  EXPECT_EQ(stack.bottom(), 'T');
  EXPECT_FALSE(stack.holdsPreformatted());
  EXPECT_TRUE(agrees());
  stack = "UPA";
  EXPECT_TRUE(agrees());
  stack = std::string(300, 'P');  // cut at the capacity
  EXPECT_EQ(stack.size(), ContextStack::capacity);
  EXPECT_TRUE(agrees());
  stack.clear();
  EXPECT_TRUE(agrees());
}

}  // namespace
