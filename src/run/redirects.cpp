#include "run/redirects.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "base/text_routines.h"
#include "format/reading_rules.h"
#include "html/char_refs.h"
#include "html/modern_text.h"
#include "pages/anchors.h"
#include "run/conversion.h"
#include "run/run.h"

namespace {

// A notice holds at most this many bytes of text, the text of its links included: "The node
// you are looking for is at <a>Shortcomings</a>." A page with more says something of its own.
constexpr std::size_t kNoticeBytes = 255;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperCaseChar(a[i]) != upperCaseChar(b[i])) return false;
  }
  return true;
}

// The refresh URL of a META start tag, as the page's reading gives attribute values; empty
// when the tag is no refresh.
std::string metaRefresh(const HtmlTokenizer& tokenizer, const ReadingRules& rules) {
  Text equiv = tokenizer.getAttribute("HTTP-EQUIV");
  std::string_view value = equiv.view();
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  if (!equalsIgnoringCase(value, "refresh")) return {};
  Text content = tokenizer.getAttribute("CONTENT");
  if (!rules.html5Characters) return refreshUrl(hrefReferencesDecoded(content.view()).view());
  std::string decoded;
  appendModernTextUtf8(content.view(), tokenizer.encoding(), TextContext::attribute, decoded);
  return refreshUrl(decoded);
}

// A quick look at the head, read in the modern forms (which take every quoting of an
// attribute): true when a META there is a refresh to somewhere.
bool headHoldsRefresh(HtmlTokenizer& tokenizer) {
  const ReadingRules rules = readingRules(Reading::modern);
  bool inTitle = false;
  for (;;) {
    switch (tokenizer.nextToken()) {
      case TokenEnd:
        return false;
      case TokenStartTag: {
        const Text& tag = tokenizer.tokenText();
        if (tag == "META" && !metaRefresh(tokenizer, rules).empty()) return true;
        if (tag == "TITLE") inTitle = true;
        if (tag == "BODY" || tag == "FRAMESET" || (!inTitle && !isHeadContent(tag.view()))) {
          return false;
        }
        break;
      }
      case TokenEndTag:
        if (tokenizer.tokenText() == "TITLE") inTitle = false;
        break;
      case TokenText:
        if (!inTitle) return false;
        break;
      case TokenSpace:
        break;
    }
  }
}

struct Redirect {
  PageEntry* page = nullptr;
  PageEntry* target = nullptr;  // the page the refresh names, itself perhaps a redirect
  std::string anchor;
};

// Reads the open page as its reading reads it: the page it sends to when its head refreshes
// to a page of the set and its body is no more than a notice whose links all lead there.
bool readRedirect(HtmlTokenizer& tokenizer, Run& run, Redirect& redirect) {
  PageReadingChoice chosen = choosePageReading(tokenizer, run.options.reading);
  tokenizer.setReading(chosen.reading, chosen.encoding, chosen.skipByteOrderMark);
  const ReadingRules rules = readingRules(chosen.reading);
  const HrefReading hrefs = rules.hrefsDecoded ? HrefReading::modern : HrefReading::classic;
  PageEntry& page = *redirect.page;
  bool inBody = false;
  bool inTitle = false;
  std::size_t text = 0;
  for (TokenKind kind = tokenizer.nextToken(); kind != TokenEnd; kind = tokenizer.nextToken()) {
    const Text& token = tokenizer.tokenText();
    if (kind == TokenStartTag) {
      if (token == "TITLE") inTitle = true;
      if (!inBody && token == "META") {
        std::string url = metaRefresh(tokenizer, rules);
        if (url.empty()) continue;
        HrefParts parts = readHref(url, hrefs, run.options.namedAnchors);
        redirect.target = linkedPage(parts, page, run.pages);
        if (redirect.target == &page) redirect.target = nullptr;
        redirect.anchor = std::string(parts.anchor);
        if (rules.anchorNames == AnchorNames::cut && redirect.anchor.size() > AnchorName::capacity) {
          redirect.anchor.resize(AnchorName::capacity);
        }
        continue;
      }
      if (token == "BODY" || token == "FRAMESET" ||
          (rules.bodyTagOptional && !inTitle && !isHeadContent(token.view()))) {
        inBody = true;
      }
      if (!inBody || redirect.target == nullptr) continue;
      // Every link of the notice leads where the refresh does.
      const char* attribute = token == "FRAME" || token == "IFRAME" ? "SRC" : "HREF";
      if (token != "A" && token != "AREA" && token != "FRAME" && token != "IFRAME") continue;
      bool found = false;
      Text href = tokenizer.getAttribute(attribute, &found);
      if (!found) continue;
      std::string decoded(hrefReferencesDecoded(href.view()).view());
      if (rules.html5Characters) {
        decoded.clear();
        appendModernTextUtf8(href.view(), tokenizer.encoding(), TextContext::attribute, decoded);
      }
      HrefParts parts = readHref(decoded, hrefs, run.options.namedAnchors);
      if (linkedPage(parts, page, run.pages) != redirect.target) return false;
    } else if (kind == TokenEndTag) {
      if (token == "TITLE") inTitle = false;
    } else if (kind == TokenText) {
      if (!inBody && !inTitle && rules.bodyTagOptional) inBody = true;
      if (!inBody) continue;
      text += tokenizer.tokenView().size();
      if (text > kNoticeBytes) return false;
    }
  }
  return redirect.target != nullptr;
}

}  // namespace

std::string refreshUrl(std::string_view content) {
  std::size_t at = 0;
  auto skipSpaces = [&] {
    while (at < content.size() && isSpace(content[at])) ++at;
  };
  skipSpaces();
  std::size_t delayStart = at;
  while (at < content.size() && ((content[at] >= '0' && content[at] <= '9') || content[at] == '.')) {
    ++at;
  }
  if (at == delayStart) return {};
  skipSpaces();
  if (at < content.size() && (content[at] == ';' || content[at] == ',')) ++at;
  skipSpaces();
  std::string_view rest = content.substr(at);
  if (rest.size() >= 3 && equalsIgnoringCase(rest.substr(0, 3), "url")) {
    std::size_t equals = 3;
    while (equals < rest.size() && isSpace(rest[equals])) ++equals;
    if (equals < rest.size() && rest[equals] == '=') {
      rest.remove_prefix(equals + 1);
      while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    }
  }
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    char quote = rest.front();
    rest.remove_prefix(1);
    rest = rest.substr(0, rest.find(quote));
  }
  while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
  return std::string(rest);
}

void findRedirects(Run& run) {
  std::vector<Redirect> redirects;
  HtmlTokenizer& tokenizer = run.tokenizer;
  for (PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (std::int16_t error = tokenizer.openHtml(page->fileName); error != 0) {
      run.unlookedPages.emplace_back(page, error);
      continue;
    }
    tokenizer.setReading(Reading::modern, SourceEncoding::utf8, true);
    bool candidate = headHoldsRefresh(tokenizer);
    // A head read short could hide a refresh: the page would become a page of its own.
    endUnlessReadWhole(run, *page);
    tokenizer.closeHtml();
    if (!candidate) continue;
    if (std::int16_t error = tokenizer.openHtml(page->fileName); error != 0) {
      run.unlookedPages.emplace_back(page, error);
      continue;
    }
    Redirect redirect;
    redirect.page = page;
    bool sendsOn = readRedirect(tokenizer, run, redirect);
    endUnlessReadWhole(run, *page);
    if (sendsOn) redirects.push_back(std::move(redirect));
    tokenizer.closeHtml();
  }
  // Where each chain ends: a page that is no redirect. A chain longer than the redirects are
  // many runs in a circle, and its pages stay pages.
  std::unordered_map<const PageEntry*, const Redirect*> redirectOf;
  for (const Redirect& redirect : redirects) redirectOf.emplace(redirect.page, &redirect);
  for (const Redirect& redirect : redirects) {
    const Redirect* step = &redirect;
    std::string anchor = redirect.anchor;
    std::size_t steps = 0;
    for (auto next = redirectOf.find(step->target); next != redirectOf.end();
         next = redirectOf.find(step->target)) {
      if (++steps > redirects.size()) break;
      step = next->second;
      if (!step->anchor.empty()) anchor = step->anchor;
    }
    if (steps > redirects.size()) continue;
    redirect.page->redirectTarget = step->target;
    redirect.page->redirectAnchor = anchor;
  }
}
