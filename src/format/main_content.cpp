#include "format/main_content.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/text_routines.h"

namespace {

// The smallest block of links a page without main element loses, and the least share of its
// text (in fifths) that the links' text makes up.
constexpr std::int32_t kLinkBlockLinks = 8;
constexpr std::int64_t kLinkBlockFifths = 4;

bool isOneOf(std::string_view tag, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), tag) != names.end();
}

// Elements that have no end tag: never open, so never a block.
bool isVoidElement(std::string_view tag) {
  return isOneOf(tag, {"AREA", "BASE", "BR", "COL", "EMBED", "HR", "IMG", "INPUT", "LINK", "META",
                       "PARAM", "SOURCE", "TRACK", "WBR"});
}

// The elements whose extent the choice follows, with or without a role.
bool isTrackedElement(std::string_view tag) {
  return isOneOf(tag, {"DIV", "NAV", "ASIDE", "HEADER", "FOOTER", "MAIN", "SECTION", "ARTICLE",
                       "UL", "OL", "DL", "TABLE", "TD", "TH", "FORM"});
}

bool isLinkBlockCandidate(std::string_view tag) {
  return isOneOf(tag, {"DIV", "UL", "OL", "DL", "TABLE", "TD", "TH"});
}

// The first word of a ROLE attribute in lower case (a role lists fallbacks after the first).
std::string firstRole(const HtmlTokenizer& tokenizer) {
  std::string role;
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

bool MainContent::isNavigation(std::string_view tag, std::string_view role) const {
  if (tag == "NAV" || role == "navigation" || role == "banner" || role == "contentinfo" ||
      role == "search") {
    return true;
  }
  if (tag == "ASIDE") return !insideMain();
  if (tag == "HEADER" || tag == "FOOTER") return !insideSectioning();
  return false;
}

int MainContent::open(std::string_view tag, std::string_view role) {
  if (tag == "TD" || tag == "TH") {
    // A cell ends the cell before it in the same table.
    for (std::size_t i = stack_.size(); i-- > 0;) {
      std::string_view name = stack_[i].name;
      if (name == "TABLE") break;
      if (name == "TD" || name == "TH") {
        while (stack_.size() > i) pop();
        break;
      }
    }
  }
  bool main = tag == "MAIN" || role == "main";
  if (isVoidElement(tag) || (!main && role.empty() && !isTrackedElement(tag))) return -1;
  OpenElement element;
  element.name = tag;
  element.ordinal = nextOrdinal_++;
  element.main = main;
  element.sectioning = main || isOneOf(tag, {"ARTICLE", "ASIDE", "MAIN", "NAV", "SECTION"});
  element.linkBlockCandidate = isLinkBlockCandidate(tag);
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
  if (announcedDepth_ > index) announcedDepth_ = -1;
  if (droppedAt_ == index) droppedAt_ = -1;
  if (mainAt_ == index) mainAt_ = -1;
  if (pass_ != Pass::survey || top.navigation) return;
  const Counts& counts = top.counts;
  bool linkBlock = top.linkBlockCandidate && !top.announced && counts.links >= kLinkBlockLinks &&
                   counts.linkText * 5 >= counts.text * kLinkBlockFifths &&
                   counts.otherFileLinks * 2 > counts.links && !counts.structured;
  if (linkBlock) linkBlocks_.push_back(top.ordinal);
  Counts& below = innermostCounts();
  below.text += counts.text;
  below.linkText += counts.linkText;
  below.droppedText += linkBlock ? counts.text : counts.droppedText;
  below.links += counts.links;
  below.otherFileLinks += counts.otherFileLinks;
  // What holds a block that its own text announces holds content, not a menu.
  below.structured = below.structured || counts.structured || top.announced;
}

void MainContent::count(const HtmlTokenizer& tokenizer) {
  Counts& counts = innermostCounts();
  std::string_view token = tokenizer.tokenView();
  switch (tokenizer.tokenKind()) {
    case TokenText:
      counts.text += static_cast<std::int64_t>(token.size());
      if (inLink_) counts.linkText += static_cast<std::int64_t>(token.size());
      announcedDepth_ = token.ends_with(':') ? static_cast<std::int64_t>(stack_.size()) : -1;
      break;
    case TokenStartTag:
      if (token == "A") {
        bool found = false;
        Text href = tokenizer.getAttribute("HREF", &found);
        inLink_ = found;
        if (found) {
          ++counts.links;
          if (!href.view().starts_with('#')) ++counts.otherFileLinks;
        }
      } else if (isOneOf(token, {"H1", "H2", "H3", "H4", "H5", "H6", "PRE"})) {
        counts.structured = true;
      }
      break;
    case TokenEndTag:
      if (token == "A") inLink_ = false;
      if (isOneOf(token, {"H1", "H2", "H3", "H4", "H5", "H6"})) {
        announcedDepth_ = static_cast<std::int64_t>(stack_.size());
      }
      break;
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
    if (kind == TokenStartTag) {
      std::string_view tag = tokenizer.tokenView();
      std::string role = firstRole(tokenizer);
      bool navigation = isNavigation(tag, role);
      int at = open(tag, role);
      if (at >= 0) {
        stack_[static_cast<std::size_t>(at)].navigation = navigation;
        hasMain_ = hasMain_ || stack_[static_cast<std::size_t>(at)].main;
      }
      count(tokenizer);
    } else {
      count(tokenizer);
      if (kind == TokenEndTag) close(tokenizer.tokenView());
    }
  }
  while (!stack_.empty()) pop();
  // A page whose text is mostly links to other pages is an index: its links are its content.
  if (hasMain_ || page_.droppedText * 2 >= page_.text) linkBlocks_.clear();
  std::sort(linkBlocks_.begin(), linkBlocks_.end());
  reset(Pass::conversion);
}

bool MainContent::keeps(const HtmlTokenizer& tokenizer) {
  switch (tokenizer.tokenKind()) {
    case TokenStartTag: {
      std::string_view tag = tokenizer.tokenView();
      std::string role = firstRole(tokenizer);
      bool dropping = droppedAt_ >= 0;
      bool navigation = !dropping && isNavigation(tag, role);
      int at = open(tag, role);
      if (dropping) return false;
      const OpenElement* element = at >= 0 ? &stack_[static_cast<std::size_t>(at)] : nullptr;
      if (navigation || (element != nullptr && std::binary_search(linkBlocks_.begin(),
                                                                  linkBlocks_.end(),
                                                                  element->ordinal))) {
        if (element != nullptr) droppedAt_ = at;
        return false;
      }
      if (hasMain_ && mainAt_ < 0) {
        if (element == nullptr || !element->main) return false;
        mainAt_ = at;
      }
      return true;
    }
    case TokenEndTag: {
      bool kept = droppedAt_ < 0 && (!hasMain_ || mainAt_ >= 0);
      close(tokenizer.tokenView());
      return kept;
    }
    default:
      return droppedAt_ < 0 && (!hasMain_ || mainAt_ >= 0);
  }
}
