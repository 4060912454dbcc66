#include "pages/page_list.h"

#include "base/text_routines.h"

FileNameKey fileNameKey(std::string_view path) {
  // The file part follows the last '\\', '/' or ':'.
  std::size_t start = path.size();
  while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' && path[start - 1] != ':') {
    --start;
  }
  FileNameKey key(path.substr(start));
  std::size_t dot = key.view().find('.');
  if (dot == std::string_view::npos) {
    dot = key.size();
    key.append('.');
  }
  // Only the extension is cut: a long base name stays whole, so chapter01.htm and
  // chapter02.htm remain two pages.
  key.truncate(dot + 4);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = upperCaseChar(key[i]);
  return key;
}

std::string normalizeFileName(std::string_view path) { return fileNameKey(path).str(); }

FileNameKey shortFileName(std::string_view key) {
  FileNameKey shortName(key);
  std::size_t dot = shortName.view().find('.');
  if (dot != std::string_view::npos && dot > 8) shortName.erase(8, dot - 8);
  return shortName;
}

bool sameFileName(std::string_view a, std::string_view b) {
  return normalizeFileName(a) == normalizeFileName(b);
}

PageList::~PageList() {
  // The entries are linked through raw pointers; each is owned here.
  PageEntry* entry = head_;
  while (entry != nullptr) {
    PageEntry* next = entry->next;
    // Anchor lists can be long: unlink them one by one instead of recursing.
    std::unique_ptr<AnchorEntry> anchor = std::move(entry->anchors);
    while (anchor) anchor = std::move(anchor->next);
    delete entry;
    entry = next;
  }
}

PageEntry* PageList::findPage(std::string_view name) const {
  auto found = byKey_.find(fileNameKey(name).view());
  return found == byKey_.end() ? nullptr : found->second;
}

void PageList::addPage(std::string_view name) {
  std::string key = normalizeFileName(name);
  if (byKey_.count(key) != 0) return;
  auto* entry = new PageEntry;
  entry->fileName = name;
  entry->title = name;
  entry->key = key;
  byKey_.emplace(std::move(key), entry);
  if (tail_ == nullptr) {
    head_ = entry;
  } else {
    tail_->next = entry;
  }
  tail_ = entry;
}
