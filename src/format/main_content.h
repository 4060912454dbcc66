// MainContent: the reader view (-r), which keeps of a modern page only its main content.
//
// A page with a MAIN element, or an element whose role is "main", keeps only what lies inside
// it. Every page loses its navigation: NAV and the elements whose role is navigation, banner,
// contentinfo or search anywhere, and outside the main element ASIDE and a HEADER or FOOTER
// that belongs to no ARTICLE, ASIDE, MAIN, NAV or SECTION (the page's own header and footer).
// A page without a main element loses its blocks of links to other pages the same way (a side
// bar, a menu): a DIV, list, table or table cell with at least 8 links, at least 80% of whose
// text is the links' text, more than half of whose links lead to other files, and which holds
// no heading and no preformatted text. A block that follows a heading, or a text that ends in
// ':' ("26 Methods:"), in the same element with no text between, is what the heading announces
// (a list of chapters, of functions): it stays, with the blocks inside it and the block around
// it. When such blocks hold half of the page's text or more, the page is a list of links itself
// (an index) and keeps them.
//
// The choice takes two readings of the page: survey reads all of it first, counting the text
// and the links of each block; keeps then answers for each token of the conversion, which
// reads the page again. Both readings see the same tags, so a block is known by its place
// among them. What is dropped is neither converted nor counted; the caller still marks the
// anchors of dropped start tags, so that links to them reach the kept text that follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "html/tokenizer.h"

class MainContent {
 public:
  // Reads every token of the opened page (its reading already set) to its end, and makes
  // the choice for the page. The tokenizer is then at the end of the input.
  void survey(HtmlTokenizer& tokenizer);
  // Whether the tokenizer's current token is converted. It must see every token of the
  // page's body in order, after a survey of the same page.
  bool keeps(const HtmlTokenizer& tokenizer);

  // What the last survey found: the page has a main element; how many blocks of links the
  // page loses besides its navigation.
  bool hasMainElement() const { return hasMain_; }
  std::size_t linkBlockCount() const { return linkBlocks_.size(); }

 private:
  // What a block of the page holds, counted by the survey (its open elements' included).
  struct Counts {
    std::int64_t text = 0;         // bytes of text, white space left out
    std::int64_t linkText = 0;     // of them, the bytes inside links
    std::int64_t droppedText = 0;  // of them, the bytes inside blocks of links it holds
    std::int32_t links = 0;
    std::int32_t otherFileLinks = 0;  // links whose href names a file, not only an anchor
    bool structured = false;  // holds a heading, preformatted text or an announced block
  };
  struct OpenElement {
    std::string name;           // the upper-case tag name
    std::uint16_t flags = 0;    // what the choice asks of its tag name (main_content.cpp)
    std::int32_t ordinal = 0;   // its place among the page's tracked elements
    bool sectioning = false;    // ARTICLE, ASIDE, MAIN, NAV, SECTION or role "main"
    bool main = false;          // MAIN or role "main"
    bool announced = false;     // survey: announced by a heading, or inside such a block
    bool navigation = false;    // survey: lost on every page, so its text is not counted
    Counts counts;              // survey only
  };
  enum class Pass { survey, conversion };

  // Opens the element of the start tag (whose name has these flags), with this role, when it
  // is one the choice follows; returns its index on the stack, or -1.
  int open(std::string_view tag, std::uint16_t flags, std::string_view role);
  // Closes the elements from the top down to the nearest open one of the end tag's name.
  void close(std::string_view name);
  // Closes the top element, adding its counts to the one below in a survey.
  void pop();
  void reset(Pass pass);
  // Whether the element being opened is navigation that every page loses.
  bool isNavigation(std::uint16_t flags, std::string_view role) const;
  bool insideSectioning() const;
  bool insideMain() const;
  // What a survey counts of the current token, a tag whose name has these flags.
  void count(const HtmlTokenizer& tokenizer, std::uint16_t flags);
  // The counts of the innermost open element, or of the page outside them.
  Counts& innermostCounts() { return stack_.empty() ? page_ : stack_.back().counts; }

  Pass pass_ = Pass::survey;
  std::vector<OpenElement> stack_;
  Counts page_;  // the counts of what no tracked element holds, and of the whole page at the end
  std::int32_t nextOrdinal_ = 0;
  bool hasMain_ = false;
  bool inLink_ = false;
  // Survey: the depth of the open elements at the last heading end or text ending in ':',
  // while the next element opened there is announced by it; else -1.
  std::int64_t announcedDepth_ = -1;
  std::vector<std::int32_t> linkBlocks_;  // the ordinals of the blocks of links, sorted
  // The conversion: the stack indexes of the element being dropped and of the main element
  // being kept, or -1.
  int droppedAt_ = -1;
  int mainAt_ = -1;
};
