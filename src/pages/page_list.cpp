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

std::string_view listedTitle(const PageEntry& page) {
  std::string_view title = page.title.view();
  // As a page without a title has its name, cut to a title's length.
  if (title.find_first_not_of(' ') == std::string_view::npos) {
    return page.fileName.view().substr(0, TitleText::capacity);
  }
  return title;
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
    delete entry;
    entry = next;
  }
}

PageEntry* PageList::findPage(std::string_view path) const {
  return findPageByKey(pagePathKey(path));
}

PageEntry* PageList::findPageByKey(const PagePathKey& key) const {
  auto spelled = bySpelling_.find(key.view());
  if (spelled != bySpelling_.end()) return spelled->second;
  // Copied only when the spelling finds no page.
  PagePathKey folded = key;
  foldLetterCase(folded);
  auto found = byKey_.find(folded.view());
  return found == byKey_.end() ? nullptr : found->second;
}

PageEntry* PageList::uniqueByName(std::string_view nameKey) const {
  auto found = byName_.find(nameKey);
  return found == byName_.end() || found->second.count != 1 ? nullptr : found->second.first;
}

PageEntry* PageList::findPageByName(std::string_view path) const {
  FileNameKey key = fileNameKey(path);
  auto found = byName_.find(key.view());
  if (found != byName_.end()) return found->second.count == 1 ? found->second.first : nullptr;
  FileNameKey shortKey = shortFileName(key);
  if (shortKey.size() < key.size()) return uniqueByName(shortKey.view());
  return nullptr;
}

PageEntry* PageList::findNamedPage(std::string_view path) const {
  if (PageEntry* page = findPage(path)) return page;
  if (platform::pathExists(path)) return nullptr;
  return findPageByName(path);
}

namespace {

// The name a page is shown and opened by: its path made whole, unless the system finds
// another file there (a folder before ".." that is a link on disk leads elsewhere).
PathText pageName(std::string_view path) {
  PathText whole = wholePath(path);
  if (whole.view() == path) return whole;
  const bool given = platform::pathExists(path);
  if (given ? platform::sameFile(path, whole.view()) : !platform::pathExists(whole.view())) {
    return whole;
  }
  return PathText(path);
}

}  // namespace

PageEntry* PageList::addPage(std::string_view given) {
  const PathText shown = pageName(given);
  const std::string_view name = shown.view();
  PagePathKey spelled = pagePathKey(name);
  auto known = bySpelling_.find(spelled.view());
  if (known != bySpelling_.end()) return known->second;
  PagePathKey key = spelled;
  foldLetterCase(key);
  platform::FileIdentity identity;
  const bool onDisk = platform::fileIdentity(name, identity);
  // The same file under another path (a link on disk, an absolute path): the same page.
  auto sameFile = onDisk ? byFile_.find(identity) : byFile_.end();
  if (sameFile != byFile_.end()) {
    PageEntry* entry = sameFile->second;
    bySpelling_.emplace(spelled.str(), entry);
    byKey_.emplace(key.str(), entry);
    // The page takes the path of the file itself when the first was a link on disk, so that
    // its links are read in the folder where it lies, as its author wrote them (a manual
    // whose other languages link to its English files: da/bind.html -> ../en/bind.html).
    if (platform::isLinkOnDisk(entry->fileName.view()) && !platform::isLinkOnDisk(name)) {
      if (entry->title.view() == TitleText(entry->fileName.view()).view()) entry->title = name;
      entry->fileName = name;
      entry->key = spelled.str();
      entry->folderSize = keyFolder(entry->key).size();
    }
    return entry;
  }
  // Another spelling of a page's path is that page, unless it is another file on disk.
  auto sameKey = byKey_.find(key.view());
  if (sameKey != byKey_.end() && !onDisk) return sameKey->second;
  auto* entry = new PageEntry;
  entry->fileName = name;
  entry->title = name;
  entry->key = spelled.str();
  entry->folderSize = keyFolder(entry->key).size();
  entry->position = size_++;
  bySpelling_.emplace(entry->key, entry);
  byKey_.emplace(key.str(), entry);  // the first page of the key keeps it
  NamedPages& named = byName_[normalizeFileName(name)];
  if (named.count++ == 0) named.first = entry;
  if (onDisk) byFile_.emplace(identity, entry);
  if (tail_ == nullptr) {
    head_ = entry;
  } else {
    tail_->next = entry;
  }
  tail_ = entry;
  return entry;
}
