/*
 * Runs refreshUrl over a table of refresh contents, covering spaces, quotes, both separators, a
 * missing "url=" and a missing delay.
 */
#include "run/redirects.h"

#include <gtest/gtest.h>

TEST(RefreshUrl, TheUrlOfARefreshsContent) {
  struct Case {
    const char* content;
    const char* url;
  };
  const Case cases[] = {
      {"0; url=Projects.html#Shortcomings", "Projects.html#Shortcomings"},
      {"0; URL=en/index.html", "en/index.html"},
      {"0;url = 'a b.htm' ", "a b.htm"},
      {"  5 , url=\"next.html\"", "next.html"},
      {"0; ./cli.html", "./cli.html"},   // no "url=" at all
      {"1.5;url=x.htm", "x.htm"},
      {"0", ""},                         // the page itself, again
      {"url=x.htm", ""},                 // no delay: no refresh
      {"", ""},
  };
  // The streamed content names the failing row, and EXPECT_EQ lets the rows after it run.
  for (const Case& c : cases) EXPECT_EQ(refreshUrl(c.content), c.url) << c.content;
}
