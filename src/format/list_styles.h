// The styles of a modern page's numbered lists, as a browser's style sheets give them.
//
// A browser numbers an OL as the CSS list-style-type that wins for it says: the list's own
// STYLE attribute first, then the rules of the page's STYLE elements, by specificity and, at
// equal specificity, the later one; the TYPE attribute only where no rule says anything.
// Pages that link their style sheet instead (docutils', Sphinx') name the style by a class
// that their sheet numbers (ol.loweralpha and its kin): those rules stand here as if the
// page's linked sheet held them, before its STYLE elements.
//
// What is understood of CSS is what numbers lists: the properties list-style-type and
// list-style (its keyword among its words), with the values decimal, lower-alpha,
// lower-latin, upper-alpha, upper-latin, lower-roman and upper-roman, in a rule whose
// selector (or one of a comma-separated list) is one compound selector: the type ol or *, any
// classes and an id, in any order. A selector with a combinator (a space, >, + or ~), an
// attribute or a pseudo-class, and the rules inside an at-rule (@media), are left out, as is
// every other value (none, disc, lower-greek: the list keeps the numbers TYPE gives it) and
// !important.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ListStyleSheet {
 public:
  // Forgets every rule but the classes of the linked sheets (a new page begins).
  void clear() { rules_.clear(); }
  // Adds the rules of the text of a STYLE element that number lists, after those before.
  void addStyleElement(std::string_view css);
  // The style of the numbers of an OL with these attribute values (1, a, A, i or I), or 0
  // when no rule says one.
  char numbersFor(std::string_view styleAttribute, std::string_view classes,
                  std::string_view id) const;

 private:
  struct Rule {
    std::vector<std::string> classes;  // every one must be a class of the list
    std::string id;                    // empty: any
    std::int32_t specificity = 0;      // 100 an id, 10 a class, 1 the type
    char style = 0;
  };
  std::vector<Rule> rules_;  // in the order of the page's STYLE elements
};

// The style of numbers (1, a, A, i or I) that a CSS declaration block gives a list with its
// list-style-type or list-style, the last that says one; 0 for none.
char declaredListNumbers(std::string_view declarations);
