/*
 * Checks the numbers that CSS gives a list, first from a declaration block alone, then from a
 * sheet's cascade. The second test builds one sheet from a STYLE text that mixes usable rules with
 * selectors and syntax to be passed over, and runs a table of lists against it. From there on the
 * steps change that same sheet, so their order matters.
 */
#include "format/list_styles.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
  const char* what;
  const char* styleAttribute;
  const char* classes;
  const char* id;
  char numbers;
};

}  // namespace

TEST(ListStyles, DeclarationsNameTheNumbersByTheLastKeywordThatIsOne) {
  EXPECT_EQ(declaredListNumbers("margin: 0; LIST-STYLE-TYPE : Upper-Roman"), 'I');
  // The word inside is no keyword and is passed over; '!' ends a word, so important is looked up
  // alone and matches nothing.
  EXPECT_EQ(declaredListNumbers("list-style: inside lower-alpha !important"), 'a');
  EXPECT_EQ(declaredListNumbers("list-style-type: lower-latin; list-style-type: decimal"), '1');
  // Values that number no list the way this program can, and other properties, say nothing.
  EXPECT_EQ(declaredListNumbers("list-style-type: none"), 0);
  EXPECT_EQ(declaredListNumbers("list-style-type: lower-greek"), 0);
  EXPECT_EQ(declaredListNumbers("list-style-position: upper-roman"), 0);
  // The semicolon within the quotes ends no declaration, so all of this is one list-style-image.
  EXPECT_EQ(declaredListNumbers("list-style-image: url('a;list-style-type:upper-alpha')"), 0);
  EXPECT_EQ(declaredListNumbers(""), 0);
}

TEST(ListStyles, TheRuleThatWinsTheCascadeNumbersTheList) {
  ListStyleSheet sheet;
  // The weights are ol 1, .later 10, ol.steps 11, #x 100 and ol#y.two.classes 121. The '}' in the
  // content string must not end its block.
  sheet.addStyleElement(
      "<!-- /* ol { list-style: upper-alpha } */\n"
      "ol { list-style-type: lower-alpha }\n"
      "ol.steps, .later { list-style-type: upper-roman; }\n"
      "#x { list-style-type: decimal } ol#y.two.classes { list-style: upper-alpha }\n"
      "ol ol, ol > li, ol:first-child, ol[start], ul.steps, ol.steps li "
      "{ list-style-type: lower-roman }\n"
      "@media print { ol { list-style-type: lower-roman } }\n"
      "@import \"x.css\"; p { content: \"}\"; } .later { color: red } -->");
  const ListCase cases[] = {
      {"a type selector", "", "", "", 'a'},
      {"a class selector goes before the type", "", "first steps", "", 'I'},
      {"the second selector of a list", "", "later", "", 'I'},
      {"an id goes before classes", "", "steps", "x", '1'},
      {"every class and the id of a compound", "", "classes two", "y", 'A'},
      {"one class short of the compound", "", "two", "y", 'a'},
      {"a linked sheet's class is below a class rule", "", "lowerroman steps", "", 'I'},
      {"and above a type rule", "", "upperalpha", "", 'A'},
      {"the list's own style goes first", "list-style: decimal", "steps", "x", '1'},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(sheet.numbersFor(c.styleAttribute, c.classes, c.id), c.numbers) << c.what;
  }
  // A later rule of the same weight wins; clear forgets the page's rules, not the classes.
  sheet.addStyleElement("ol{list-style-type:upper-roman}");
  // Both ol rules weigh 1, so the later upper-roman replaces lower-alpha.
  EXPECT_EQ(sheet.numbersFor("", "", ""), 'I');
  sheet.clear();
  EXPECT_EQ(sheet.numbersFor("", "", ""), 0);
  EXPECT_EQ(sheet.numbersFor("", "simple loweralpha", ""), 'a');
  EXPECT_EQ(sheet.numbersFor("", "lowerAlpha", ""), 0);  // classes keep their letter case
  // Properties are read in any letter case; a sheet without them leaves the rules as they are.
  sheet.addStyleElement("OL { List-Style-Type: Upper-Alpha }");
  EXPECT_EQ(sheet.numbersFor("", "", ""), 'A');
  // Neither block contains list-style, so the text is left before any parsing.
  sheet.addStyleElement("ol { list-type: decimal } ol { style: decimal }");
  EXPECT_EQ(sheet.numbersFor("", "", ""), 'A');
}
