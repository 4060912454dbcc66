/*
 * Decides in two readings of a page which tokens the reader view converts. survey keeps a stack of
 * the elements it follows, counts text and links into the innermost one and folds the counts
 * outward as elements close, which is when a block is judged to be a menu or not. It leaves behind
 * whether a main element exists and the ordinals of the blocks to lose. keeps then rebuilds the
 * stack through the same open and close, so the ordinals match, and remembers the stack index
 * where dropping or the main element began.
 */
#include "format/main_content.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/text_routines.h"
#include "format/tag_rows.h"

namespace {

// The smallest block of links a page without main element loses, and the least share of its
// text (in fifths) that the links' text makes up.
constexpr std::int32_t kLinkBlockLinks = 8;
// Compared without division, as linkText * 5 >= text * 4: 80 of 100 bytes in links pass (400 >=
// 400), 79 do not (395 < 400).
constexpr std::int64_t kLinkBlockFifths = 4;

// What the choice asks of an element, by its tag name.
enum ElementFlag : std::uint16_t {
  kVoid = 1 << 0,     // has no end tag: never open, so never a block
  kTracked = 1 << 1,  // the choice follows its extent, with or without a role
  kLinkBlockCandidate = 1 << 2,  // DIV, a list, a table or a cell
  kSectioning = 1 << 3,          // ARTICLE, ASIDE, MAIN, NAV, SECTION
  kMainElement = 1 << 4,         // MAIN
  kNavigation = 1 << 5,          // NAV
  kAside = 1 << 6,               // ASIDE
  kPageEdge = 1 << 7,            // HEADER, FOOTER
  kCell = 1 << 8,                // TD, TH
  kTable = 1 << 9,               // TABLE
  kLink = 1 << 10,               // A
  kHeading = 1 << 11,            // H1 to H6
  kPreformatted = 1 << 12,       // PRE
};

struct ElementRow {
  std::string_view name;
  std::uint16_t flags;
};

constexpr std::uint16_t kListBlock = kTracked | kLinkBlockCandidate;
constexpr std::uint16_t kSection = kTracked | kSectioning;

constexpr ElementRow kElements[] = {
    {"AREA", kVoid},
    {"BASE", kVoid},
    {"BR", kVoid},
    {"COL", kVoid},
    {"EMBED", kVoid},
    {"HR", kVoid},
    {"IMG", kVoid},
    {"INPUT", kVoid},
    {"LINK", kVoid},
    {"META", kVoid},
    {"PARAM", kVoid},
    {"SOURCE", kVoid},
    {"TRACK", kVoid},
    {"WBR", kVoid},
    {"DIV", kListBlock},
    {"UL", kListBlock},
    {"OL", kListBlock},
    {"DL", kListBlock},
    {"TABLE", kListBlock | kTable},
    {"TD", kListBlock | kCell},
    {"TH", kListBlock | kCell},
    {"FORM", kTracked},
    {"HEADER", kTracked | kPageEdge},
    {"FOOTER", kTracked | kPageEdge},
    {"ARTICLE", kSection},
    {"SECTION", kSection},
    {"ASIDE", kSection | kAside},
    {"NAV", kSection | kNavigation},
    {"MAIN", kSection | kMainElement},
    {"A", kLink},
    {"H1", kHeading},
    {"H2", kHeading},
    {"H3", kHeading},
    {"H4", kHeading},
    {"H5", kHeading},
    {"H6", kHeading},
    {"PRE", kPreformatted},
};

// The flags of the element of this tag name, 0 for one the choice does not know.
std::uint16_t elementFlags(std::string_view tag) {
  const ElementRow* row = findTagRow<kElements>(tag);
  return row != nullptr ? row->flags : 0;
}

// The first word of a ROLE attribute in lower case (a role lists fallbacks after the first).
std::string firstRole(const HtmlTokenizer& tokenizer) {
  std::string role;
  if (!tokenizer.mayHaveValue("ROLE")) return role;
  const Text value = tokenizer.getAttribute("ROLE");
  for (char c : value.view()) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      if (role.empty()) continue;
      break;
    }
    role += lowerCaseChar(c);
  }
  return role;
}

}  // namespace

// Clears only what belongs to one reading. hasMain_ and linkBlocks_ stay, because survey ends with
// this call and keeps still needs them.
void MainContent::reset(Pass pass) {
  pass_ = pass;
  stack_.clear();
  nextOrdinal_ = 0;
  inLink_ = false;
  announcedDepth_ = -1;
  droppedAt_ = -1;
  mainAt_ = -1;
}

bool MainContent::insideSectioning() const {
  return std::any_of(stack_.begin(), stack_.end(),
                     [](const OpenElement& element) { return element.sectioning; });
}

bool MainContent::insideMain() const {
  return std::any_of(stack_.begin(), stack_.end(),
                     [](const OpenElement& element) { return element.main; });
}

// Asked before open pushes the element, so the stack holds only what was open before it: a HEADER
// in an ARTICLE is kept, one directly in the page is lost.
bool MainContent::isNavigation(std::uint16_t flags, std::string_view role) const {
  if ((flags & kNavigation) != 0 || role == "navigation" || role == "banner" ||
      role == "contentinfo" || role == "search") {
    return true;
  }
  if ((flags & kAside) != 0) return !insideMain();
  if ((flags & kPageEdge) != 0) return !insideSectioning();
  return false;
}

int MainContent::open(std::string_view tag, std::uint16_t flags, std::string_view role) {
  if ((flags & kCell) != 0) {
    // A cell ends the cell before it in the same table.
    for (std::size_t i = stack_.size(); i-- > 0;) {
      // The search stops at the nearest open TABLE, so a cell of an inner table does not end the
      // outer cell around it. Whatever is still open inside the ended cell is popped with it.
      const std::uint16_t open = stack_[i].flags;
      if ((open & kTable) != 0) break;
      if ((open & kCell) != 0) {
        while (stack_.size() > i) pop();
        break;
      }
    }
  }
  bool main = (flags & kMainElement) != 0 || role == "main";
  // Void elements stay off the stack even with a role, since no end tag would pop them.
  if ((flags & kVoid) != 0 || (!main && role.empty() && (flags & kTracked) == 0)) return -1;
  OpenElement element;
  element.name = tag;
  element.flags = flags;
  // Both readings number elements in the order of opening; this number alone ties a block the
  // survey found to the element that keeps meets.
  element.ordinal = nextOrdinal_++;
  element.main = main;
  element.sectioning = main || (flags & kSectioning) != 0;
  // The depth is taken before the push: a heading that ended with two elements open announces the
  // next one opened at that depth. Elements inside an announced one inherit the mark.
  element.announced = announcedDepth_ == static_cast<std::int64_t>(stack_.size()) ||
                      (!stack_.empty() && stack_.back().announced);
  announcedDepth_ = -1;
  stack_.push_back(std::move(element));
  return static_cast<int>(stack_.size()) - 1;
}

void MainContent::close(std::string_view name) {
  for (std::size_t i = stack_.size(); i-- > 0;) {
    if (stack_[i].name == name) {
      while (stack_.size() > i) pop();
      return;
    }
  }
}

void MainContent::pop() {
  OpenElement top = std::move(stack_.back());
  stack_.pop_back();
  int index = static_cast<int>(stack_.size());
  // An announcement made inside the element ends with it, and so does dropping or the main element
  // if it began at this index.
  if (announcedDepth_ > index) announcedDepth_ = -1;
  if (droppedAt_ == index) droppedAt_ = -1;
  if (mainAt_ == index) mainAt_ = -1;
  // Only the survey has counts to fold. Those of navigation are discarded, so its text weighs
  // neither in the block around it nor in the page's total.
  if (pass_ != Pass::survey || top.navigation) return;
  const Counts& counts = top.counts;
  // Judged at the close, when the counts take in what was nested. Links to other files need a
  // strict majority: 5 of 8 pass (10 > 8), 4 do not.
  bool linkBlock = (top.flags & kLinkBlockCandidate) != 0 && !top.announced && counts.links >= kLinkBlockLinks &&
                   counts.linkText * 5 >= counts.text * kLinkBlockFifths &&
                   counts.otherFileLinks * 2 > counts.links && !counts.structured;
  if (linkBlock) linkBlocks_.push_back(top.ordinal);
  Counts& below = innermostCounts();
  below.text += counts.text;
  below.linkText += counts.linkText;
  // A lost block adds its whole text in place of what its inner blocks lost, so nothing counts
  // twice: 100 bytes around a lost block of 60 add 100, not 160.
  below.droppedText += linkBlock ? counts.text : counts.droppedText;
  below.links += counts.links;
  below.otherFileLinks += counts.otherFileLinks;
  // What holds a block that its own text announces holds content, not a menu.
  below.structured = below.structured || counts.structured || top.announced;
}

void MainContent::count(const HtmlTokenizer& tokenizer, std::uint16_t flags) {
  Counts& counts = innermostCounts();
  std::string_view token = tokenizer.tokenView();
  switch (tokenizer.tokenKind()) {
    case TokenText:
      counts.text += static_cast<std::int64_t>(token.size());
      if (inLink_) counts.linkText += static_cast<std::int64_t>(token.size());
      // Each text token settles this anew: "Methods:" announces the next element at this depth,
      // while a text with another ending withdraws a heading's announcement.
      announcedDepth_ = token.ends_with(':') ? static_cast<std::int64_t>(stack_.size()) : -1;
      break;
    case TokenStartTag: {
      if ((flags & kLink) != 0) {
        bool found = false;
        Text href = tokenizer.getAttribute("HREF", &found);
        inLink_ = found;
        if (found) {
          ++counts.links;
          if (!href.view().starts_with('#')) ++counts.otherFileLinks;
        }
      } else if ((flags & (kHeading | kPreformatted)) != 0) {
        // pop carries this outward, so a heading also protects the blocks around the one that
        // holds it.
        counts.structured = true;
      }
      break;
    }
    case TokenEndTag: {
      if ((flags & kLink) != 0) inLink_ = false;
      if ((flags & kHeading) != 0) announcedDepth_ = static_cast<std::int64_t>(stack_.size());
      break;
    }
    default:
      break;
  }
}

void MainContent::survey(HtmlTokenizer& tokenizer) {
  reset(Pass::survey);
  page_ = Counts();
  hasMain_ = false;
  linkBlocks_.clear();
  for (TokenKind kind = tokenizer.nextToken(); kind != TokenEnd; kind = tokenizer.nextToken()) {
    const bool tag = kind == TokenStartTag || kind == TokenEndTag;
    const std::uint16_t flags = tag ? elementFlags(tokenizer.tokenView()) : 0;
    if (kind == TokenStartTag) {
      std::string role = firstRole(tokenizer);
      bool navigation = isNavigation(flags, role);
      int at = open(tokenizer.tokenView(), flags, role);
      if (at >= 0) {
        stack_[static_cast<std::size_t>(at)].navigation = navigation;
        hasMain_ = hasMain_ || stack_[static_cast<std::size_t>(at)].main;
      }
      count(tokenizer, flags);
    } else {
      count(tokenizer, flags);
      if (kind == TokenEndTag) close(tokenizer.tokenView());
    }
  }
  while (!stack_.empty()) pop();
  // A page whose text is mostly links to other pages is an index: its links are its content.
  if (hasMain_ || page_.droppedText * 2 >= page_.text) linkBlocks_.clear();
  // Blocks were added as they closed, inner before outer, but the binary search in keeps needs
  // ascending ordinals.
  std::sort(linkBlocks_.begin(), linkBlocks_.end());
  reset(Pass::conversion);
}

bool MainContent::keeps(const HtmlTokenizer& tokenizer) {
  switch (tokenizer.tokenKind()) {
    case TokenStartTag: {
      std::string_view tag = tokenizer.tokenView();
      const std::uint16_t flags = elementFlags(tag);
      std::string role = firstRole(tokenizer);
      bool dropping = droppedAt_ >= 0;
      bool navigation = !dropping && isNavigation(flags, role);
      int at = open(tag, flags, role);
      // open has run by now even inside a dropped element: what lies there must use up its
      // ordinals too, or later blocks would be mistaken for others.
      if (dropping) return false;
      const OpenElement* element = at >= 0 ? &stack_[static_cast<std::size_t>(at)] : nullptr;
      if (navigation || (element != nullptr && std::binary_search(linkBlocks_.begin(),
                                                                  linkBlocks_.end(),
                                                                  element->ordinal))) {
        if (element != nullptr) droppedAt_ = at;
        return false;
      }
      // Until a main element opens, nothing passes but its own start tag.
      if (hasMain_ && mainAt_ < 0) {
        if (element == nullptr || !element->main) return false;
        mainAt_ = at;
      }
      return true;
    }
    case TokenEndTag: {
      // Taken before close, which may reset both indexes: a dropped element's end tag is dropped
      // with it, and the main element's is kept.
      bool kept = droppedAt_ < 0 && (!hasMain_ || mainAt_ >= 0);
      close(tokenizer.tokenView());
      return kept;
    }
    default:
      return droppedAt_ < 0 && (!hasMain_ || mainAt_ >= 0);
  }
}
