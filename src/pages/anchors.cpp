#include "pages/anchors.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_routines.h"
#include "pages/file_links.h"
#include "pages/page_path.h"

namespace {

// Tarvo's own help page n, written as "QX-" and n with no extension or one beginning with
// HTM; 0 when the file part has another form.
PageId builtInPage(std::string_view filePart) {
  Text upper = upperCase(Text(filePart));  // an href holds at most 255 bytes
  std::string_view name = upper.view();
  std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    if (name.substr(dot + 1, 3) != "HTM") return 0;
    name = name.substr(0, dot);
  }
  if (name.substr(0, 3) != "QX-") return 0;
  std::optional<std::int32_t> number = parseWholeNumber(name.substr(3));
  if (!number || *number < 1 || *number > 32767) return 0;
  return static_cast<PageId>(*number);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool hasSeparator(std::string_view path) {
  for (char c : path) {
    if (c == '/' || c == '\\') return true;
  }
  return false;
}

bool isSchemeByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '+' || c == '-' || c == '.';
}

// Records a link to an anchor that is not defined yet, once for each page that holds one.
void recordUse(AnchorEntry& anchor, PageEntry& holder, std::string_view written) {
  ++holder.anchorLinks;
  if (anchor.defined) return;
  if (!anchor.uses.empty() && anchor.uses.back().page == &holder) return;
  anchor.uses.push_back(AnchorUse{&holder, static_cast<std::uint32_t>(holder.anchorHrefs.size()),
                                  static_cast<std::uint32_t>(written.size()), holder.anchorLinks});
  holder.anchorHrefs.append(written);
}

}  // namespace

namespace {

// Finds or makes the anchor of the name (already cut as its reading says).
AnchorEntry& anchorEntry(PageEntry& page, std::string_view name) {
  bool made = false;
  AnchorEntry& entry = page.anchors.entry(name, made);
  // A name beyond the last number keeps the number 0 but is still recorded, so that its
  // flags are kept and a link to it that no definition matches is still reported.
  if (made && page.anchorCount < kMaxAnchorsPerPage) {
    ++page.anchorCount;
    entry.number = page.anchorCount;
  }
  return entry;
}

std::string_view cutName(std::string_view name, AnchorNames names) {
  if (names == AnchorNames::cut && name.size() > AnchorName::capacity) {
    return name.substr(0, AnchorName::capacity);
  }
  return name;
}

}  // namespace

std::int16_t anchorNumber(PageEntry& page, std::string_view name, AnchorMark mark,
                          AnchorNames names) {
  AnchorEntry& entry = anchorEntry(page, cutName(name, names));
  if (mark == AnchorMark::Defined) {
    entry.defined = true;
    // Defined after all: the links met before it were right.
    std::vector<AnchorUse>().swap(entry.uses);
  } else {
    entry.used = true;
  }
  return entry.number;
}

Text percentDecoded(std::string_view text) {
  std::size_t i = text.find('%');
  Text decoded(text.substr(0, i));
  if (i == std::string_view::npos) return decoded;
  for (; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
        hexDigit(text[i + 2]) >= 0) {
      decoded.append(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
      i += 2;
    } else {
      decoded.append(text[i]);
    }
  }
  return decoded;
}

bool leavesTheSet(std::string_view href) {
  if (href.starts_with("//") || href.starts_with("\\\\")) return true;
  std::size_t colon = href.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  char first = href[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    if (!isSchemeByte(href[i])) return false;
  }
  return true;
}

namespace {

// The text %XX decoded: itself (cut as a text is) when it holds no '%', else decoded into
// storage.
std::string_view decodedPart(std::string_view text, Text& storage) {
  if (text.find('%') == std::string_view::npos) return text.substr(0, Text::capacity);
  storage = percentDecoded(text);
  return storage.view();
}

}  // namespace

namespace {

// What the scan of an href notes of each byte of its path.
enum PathByte : unsigned char {
  kPathEnd = 1,    // '?' or '#': the path ends
  kPercent = 2,    // '%': the path is decoded
  kSeparator = 4,  // '/' or '\\': the path names folders
  kColon = 8,      // ':': the href may begin with a scheme
};

struct PathBytes {
  unsigned char of[256] = {};
};

constexpr PathBytes makePathBytes() {
  PathBytes bytes;
  bytes.of[static_cast<unsigned char>('?')] = kPathEnd;
  bytes.of[static_cast<unsigned char>('#')] = kPathEnd;
  bytes.of[static_cast<unsigned char>('%')] = kPercent;
  bytes.of[static_cast<unsigned char>('/')] = kSeparator;
  bytes.of[static_cast<unsigned char>('\\')] = kSeparator;
  bytes.of[static_cast<unsigned char>(':')] = kColon;
  return bytes;
}

constexpr PathBytes kPathBytes = makePathBytes();

}  // namespace

HrefParts::HrefParts(std::string_view href, HrefReading reading, bool namedAnchors) {
  const bool modern = reading == HrefReading::modern;
  // Every link of a page is read: one scan finds where the path ends (a query is no part of
  // the file's name, nor is the anchor part) and what it holds.
  std::size_t end = 0;
  unsigned char seen = 0;
  for (; end < href.size(); ++end) {
    const unsigned char kind = kPathBytes.of[static_cast<unsigned char>(href[end])];
    if (kind == kPathEnd) break;
    seen |= kind;
  }
  // A scheme's ':' comes before the path ends ('?' and '#' are no bytes of a scheme), so an
  // href whose path holds none and that begins with no "//" stays in the set.
  if (modern &&
      ((seen & kColon) != 0 || href.starts_with("//") || href.starts_with("\\\\")) &&
      ::leavesTheSet(href)) {
    leavesTheSet = true;
    return;
  }
  const std::string_view filePath = href.substr(0, end);
  const std::size_t hash = end < href.size() && href[end] == '#' ? end : href.find('#', end);
  std::string_view anchorPart;
  if (hash != std::string_view::npos && namedAnchors) {
    anchorPart = href.substr(hash + 1);
    if (!modern && anchorPart.size() > TitleText::capacity) {
      anchorPart = anchorPart.substr(0, TitleText::capacity);
    }
  }
  bool folders = (seen & kSeparator) != 0;
  if ((seen & kPercent) != 0 || filePath.size() > Text::capacity) {
    path = decodedPart(filePath, decodedPath_);
    folders = hasSeparator(path);
  } else {
    path = filePath;
  }
  bareName = !folders && !path.empty() && path != "." && path != "..";
  // A modern page's path with folders names a file outside the set when no page has it (a
  // folder the manual does not ship, another manual on the same disk): its file name alone
  // says nothing. A bare file name may still mean a page in another folder.
  byName = !modern || !folders;
  anchor = modern ? decodedPart(anchorPart, decodedAnchor_) : anchorPart;
}

PageEntry* linkedPage(const HrefParts& parts, PageEntry& currentPage, const PageList& pages) {
  if (parts.leavesTheSet || (parts.path.empty() && parts.anchor.empty())) return nullptr;
  if (parts.path.empty()) return &currentPage;
  PageEntry* page = pages.findPageByKey(parts.bareName
                                           ? bareNameKey(currentPage.folder(), parts.path)
                                           : pagePathKey(currentPage.folder(), parts.path));
  if (page == nullptr && parts.byName) page = pages.findPageByName(parts.path);
  return page;
}

LinkTarget resolveHref(std::string_view href, std::string_view written, HrefReading reading,
                       PageEntry& currentPage, const PageList& pages, bool namedAnchors) {
  LinkTarget target;
  HrefParts parts = readHref(href, reading, namedAnchors);
  if (parts.leavesTheSet) return target;
  const bool modern = reading == HrefReading::modern;
  std::string_view anchorPart = parts.anchor;
  PageEntry* page = linkedPage(parts, currentPage, pages);
  if (page != nullptr) {
    // A page that sends the reader on: the link leads where it sends him.
    if (page->redirectTarget != nullptr) {
      if (namedAnchors && !page->redirectAnchor.empty()) anchorPart = page->redirectAnchor;
      page = page->redirectTarget;
    }
    target.pageId = page->id;
    // A page not converted (yet) may never be: its file may have no BODY.
    if (!page->converted && page != &currentPage &&
        (page->linkedFrom.empty() || page->linkedFrom.back() != &currentPage)) {
      page->linkedFrom.push_back(&currentPage);
    }
    if (!anchorPart.empty()) {
      AnchorNames names = modern ? AnchorNames::whole : AnchorNames::cut;
      AnchorEntry& anchor = anchorEntry(*page, cutName(anchorPart, names));
      anchor.used = true;
      recordUse(anchor, currentPage, written);
      target.anchorNumber = anchor.number;
    }
    return target;
  }
  target.pageId = builtInPage(parts.path);
  if (target.pageId == 0 && !parts.path.empty()) {
    PagePathKey path = pagePathKey(currentPage.folder(), parts.path);
    noteLinkToFile(pages, currentPage, written, path.view());
  }
  return target;
}

void reportUndefinedAnchors(const PageList& pages, bool verbose, platform::Console& console) {
  std::vector<const AnchorUse*> undefined;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    for (const AnchorEntry& anchor : page->anchors) {
      if (!anchor.used || anchor.defined) continue;
      for (const AnchorUse& use : anchor.uses) undefined.push_back(&use);
    }
  }
  if (undefined.empty()) return;
  if (!verbose) {
    warning(console, "There were undefined internal links (anchors).");
    warning(console, "  Use `pagepak -v' to see them.");
    return;
  }
  // In the order the links were met: page by page, and in each page from its top.
  std::stable_sort(undefined.begin(), undefined.end(), [](const AnchorUse* a, const AnchorUse* b) {
    if (a->page->position != b->page->position) return a->page->position < b->page->position;
    return a->order < b->order;
  });
  for (const AnchorUse* use : undefined) {
    std::string message = "Anchor \"";
    message.append(std::string_view(use->page->anchorHrefs).substr(use->hrefStart, use->hrefSize));
    message.append("\" used in ").append(use->page->fileName.view());
    message.append(" but never defined");
    warning(console, message);
  }
}
