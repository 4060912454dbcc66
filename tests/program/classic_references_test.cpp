// Whole runs over classic pages of HTML 4 generators, whose references go beyond the 96
// Latin-1 names and the numbers up to 255: what HTML defines is read as the modern reading
// reads it, in the text and the title alike, and everything the classic reading always knew
// keeps its bytes.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

// Before, the names printed as themselves ("Donrsquot", "bull", "ldquoqrdquo"), &#8217; gave
// nothing and &#x2019; gave "x2019".
TEST(ClassicReferences, HtmlFourReferencesBecomeTheirCharacters) {
  TarvoDirectory tarvo;
  tarvo.write("a.htm",
              "<html><head><title>Don&rsquo;t panic &ndash; &#x2014;</title></head><body><p>"
              "Don&rsquo;t &bull; &#8217;x&#x2019; &ldquo;q&rdquo; &hellip; &lArr; &alpha;</p>"
              // What the classic reading always knew: the 96 names, the numbers up to 255 (the
              // controls give nothing), and a name HTML does not know stands as written.
              "<p>&eacute;&#233;&#xE9; &copy;&#160;&AMP; &NotAName; &#65;&#x41; &#10;&#127;|</p>");
  fixtures::ProgramResult result = tarvo.run({"-v", "-np", "a.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - a.htm\n    Title: Don't panic - --\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(resource(tarvo, 15001),
            "Don't * 'x' \"q\" ... <= \xE0\n"
            "\n"
            "\x82\x82\x82 c & NotAName AA |\n"
            "\n");
  EXPECT_NE(resource(tarvo, 15000).find("\x11" "15001Don't panic - --\x10"), std::string::npos);
}
