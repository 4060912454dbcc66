#include "pages/file_links.h"

#include <algorithm>
#include <string>

#include "base/messages.h"
#include "pages/page_path.h"
#include "platform/file.h"

namespace {

// The file on disk that the path names, or else its gzipped form: empty when neither is a
// file (a folder is none).
std::string fileOnDisk(std::string_view path) {
  std::string file(path);
  if (platform::pathExists(file)) return platform::isDirectory(file) ? std::string() : file;
  file += ".gz";
  if (platform::pathExists(file) && !platform::isDirectory(file)) return file;
  return {};
}

}  // namespace

void noteLinkToFile(const PageList& pages, PageEntry& holder, std::string_view written,
                    std::string_view path) {
  // A folder (a path ending in '/') is no file.
  if (path.empty() || path.back() == '/') return;
  std::string key(path);
  auto known = pages.filesOfLinks.find(key);
  if (known == pages.filesOfLinks.end()) {
    std::string file = fileOnDisk(path);
    known = pages.filesOfLinks.emplace(std::move(key), std::move(file)).first;
  }
  const std::string& file = known->second;
  if (file.empty()) return;
  auto same = [&file](const FileLink& link) { return link.file == file; };
  if (std::any_of(holder.fileLinks.begin(), holder.fileLinks.end(), same)) return;
  holder.fileLinks.push_back(FileLink{std::string(written), file});
}

void reportLinksToFiles(const PageList& pages, bool verbose, platform::Console& console) {
  bool any = false;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    any = any || !page->fileLinks.empty();
    if (!verbose) continue;
    for (const FileLink& link : page->fileLinks) {
      // The file lies where the href says: its name tells it (the message holds 255 bytes).
      warning(console, "Link \"" + link.href + "\" used in " + page->fileName.str() + " leads to " +
                           std::string(keyFileName(link.file)) + ", which is no page");
    }
  }
  if (!any || verbose) return;
  warning(console, "There were links to files that are no pages.");
  warning(console, "  Use `pagepak -v' to see them.");
}
