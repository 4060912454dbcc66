#include "pages/anchors.h"

#include <string>

#include "base/messages.h"
#include "base/text_routines.h"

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

// The page a non-empty file part names, with the 8.3 fallback for long names.
PageEntry* findTargetPage(std::string_view filePart, const PageList& pages) {
  if (PageEntry* page = pages.findPage(filePart)) return page;
  FileNameKey key = fileNameKey(filePart);
  FileNameKey shortKey = shortFileName(key);
  if (shortKey.size() < key.size()) return pages.findPage(shortKey);
  return nullptr;
}

}  // namespace

std::int16_t anchorNumber(PageEntry& page, std::string_view name, AnchorMark mark,
                          AnchorNames names) {
  if (names == AnchorNames::cut && name.size() > AnchorName::capacity) {
    name = name.substr(0, AnchorName::capacity);
  }
  AnchorEntry* entry;
  auto found = page.anchorIndex.find(name);
  if (found != page.anchorIndex.end()) {
    entry = found->second;
  } else {
    auto made = std::make_unique<AnchorEntry>();
    made->name = name;
    if (page.anchorCount < kMaxAnchorsPerPage) {
      ++page.anchorCount;
      made->number = page.anchorCount;
    }
    // A name beyond the last number keeps the number 0 but is still recorded, so that its
    // flags are kept and a link to it that no definition matches is still reported.
    made->next = std::move(page.anchors);
    page.anchors = std::move(made);
    entry = page.anchors.get();
    page.anchorIndex.emplace(std::string_view(entry->name), entry);
  }
  if (mark == AnchorMark::Defined) {
    entry->defined = true;
  } else {
    entry->used = true;
  }
  return entry->number;
}

LinkTarget resolveLink(std::string_view href, PageEntry& currentPage, const PageList& pages,
                       bool namedAnchors) {
  std::string_view filePart = href;
  TitleText anchorPart;
  std::size_t hash = href.find('#');
  if (hash != std::string_view::npos) {
    filePart = href.substr(0, hash);
    anchorPart = href.substr(hash + 1);
  }
  return resolveLinkParts(filePart, anchorPart, currentPage, pages, namedAnchors,
                          AnchorNames::cut);
}

LinkTarget resolveLinkParts(std::string_view filePart, std::string_view anchorPart,
                            PageEntry& currentPage, const PageList& pages, bool namedAnchors,
                            AnchorNames names) {
  LinkTarget target;
  if (!namedAnchors) anchorPart = {};
  if (!filePart.empty() || !anchorPart.empty()) {
    PageEntry* page = filePart.empty() ? &currentPage : findTargetPage(filePart, pages);
    if (page != nullptr) {
      target.pageId = page->id;
      if (!anchorPart.empty()) {
        target.anchorNumber = anchorNumber(*page, anchorPart, AnchorMark::Used, names);
      }
      return target;
    }
  }
  target.pageId = builtInPage(filePart);
  return target;
}

void reportUndefinedAnchors(const PageList& pages, bool verbose, platform::Console& console) {
  bool undefinedSeen = false;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    for (const AnchorEntry* anchor = page->anchors.get(); anchor != nullptr;
         anchor = anchor->next.get()) {
      if (!anchor->used || anchor->defined) continue;
      if (verbose) {
        std::string message = "Anchor \"";
        message.append(page->fileName.view()).append("#").append(anchor->name);
        message.append("\" used but never defined");
        warning(console, message);
      } else {
        undefinedSeen = true;
      }
    }
  }
  if (undefinedSeen) {
    warning(console, "There were undefined internal links (anchors).");
    warning(console, "  Use `pagepak -v' to see them.");
  }
}
