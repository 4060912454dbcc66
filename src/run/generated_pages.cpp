#include "run/generated_pages.h"

#include <memory>
#include <new>
#include <string>
#include <vector>
#include <utility>

#include "base/messages.h"
#include "run/conversion.h"
#include "run/run.h"
#include "run/title_tail.h"

namespace {

constexpr std::int16_t kContentsPage = 11111;
constexpr std::int32_t kLargestContentsPage = 65000;
constexpr const char* kEntryPrefix = "\xFE ";
constexpr const char* kContinuationPrefix = "  ";
constexpr const char* kLinkEnd = "\x10";
constexpr char kLinkStart = '\x11';

// A line of the pages lists: the bullet, the link to the page, the text, the link end.
void addEntry(Formatter& formatter, PageId target, std::string_view text, bool emptyLineBefore) {
  formatter.startBlock(kEntryPrefix, kContinuationPrefix, emptyLineBefore);
  formatter.openLink(target, 0);
  formatter.addText(text);
  formatter.appendWord(kLinkEnd);
}

void beginPage(Run& run, PageId id) {
  if (!run.output.writer->beginResource(id)) fatalError(run.console, "Out of memory.");
  run.formatter.setOutput(*run.output.writer);
  run.formatter.resetFormatter();
}

// The Id as a link code writes it: at least five digits, padded with '0'.
std::string paddedId(PageId id) {
  std::string digits = std::to_string(id);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return digits;
}

// True when the page text holds a link, without anchor, to the page with these digits.
bool holdsLinkTo(std::string_view page, std::string_view digits) {
  for (std::size_t at = page.find(kLinkStart); at != std::string_view::npos;
       at = page.find(kLinkStart, at + 1)) {
    if (page.size() - at > digits.size() && page.substr(at + 1, digits.size()) == digits) return true;
  }
  return false;
}

}  // namespace

void makeSectionContents(Run& run) {
  progress(run.console, "Generating `section contents' page");
  const PageId id = run.options.baseId;
  beginPage(run, id);
  Formatter& formatter = run.formatter;
  // The name of the manual after every title of a modern help set says nothing in its list.
  std::string_view tail = run.classicPages == 0 ? sharedTitleTail(run.pages) : std::string_view();
  if (run.options.verbose && !tail.empty()) {
    run.console.line("  - The titles' shared tail `" + std::string(tail) + "' is left out");
  }
  auto writeList = [&run, &formatter, tail] {
    formatter.setLineSink(&run.parts);
    formatter.resetFormatter();
    formatter.startBlock("\x02", "\x02", true);
    formatter.addText(run.runTitle);
    bool first = true;
    for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
      // A page whose file ended before its body is in no resource: no link may lead to it.
      if (!page->converted) continue;
      std::string_view title = listedTitle(*page);
      if (page->titled) title.remove_suffix(tail.size());
      addEntry(formatter, page->id, title, first);
      first = false;
    }
    formatter.finishPage();
    formatter.setLineSink(nullptr);
  };
  // A list too large for one resource is written as parts, as a page is.
  PageParts& parts = run.parts;
  parts.beginTrial(run.options.partLimit, nullptr, id, run.runTitle);
  writeList();
  std::int32_t count = parts.finish();
  if (count == 1) {
    checkPageSize(run);
    return;
  }
  std::vector<PageId> ids = run.partIds.take(run, id, count);
  reportParts(run, "section contents page", ids);
  const bool kept = parts.keptTrial();
  parts.beginWriting(run.options.partLimit, nullptr, std::move(ids), run.runTitle);
  if (kept) {
    parts.writeKeptLines();
  } else {
    writeList();
  }
  parts.finish();
}

void makeNewContents(Run& run) {
  ResourceReader* chain = run.hostResources.head.get();
  if (chain == nullptr) return;
  progress(run.console, "Generating new `contents' page");
  const char* cannotLoad = "Can't load contents page from QX.RES -- not making a new one.";
  if (!chain->selectResource(kContentsPage)) {
    warning(run.console, cannotLoad);
    return;
  }
  std::int32_t size = chain->resourceSize();
  if (size < 0) {  // 2^31 bytes or more: a damaged directory
    warning(run.console, cannotLoad);
    return;
  }
  if (size > kLargestContentsPage) {
    warning(run.console, "Contents page in QX.RES is too large -- not making a new one.");
    return;
  }
  std::unique_ptr<char[]> copy(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
  if (!copy) fatalError(run.console, "Out of memory.");
  // A truncated file would give a page of zeros in the middle of Tarvo's contents.
  chain->clearError();
  chain->readExact(copy.get(), static_cast<std::uint16_t>(size));
  if (chain->status != 0) {
    chain->clearError();
    warning(run.console, cannotLoad);
    return;
  }
  std::string_view page(copy.get(), static_cast<std::size_t>(size));

  PageId target = run.indexPage != nullptr ? run.indexPage->id : run.options.baseId;
  std::string digits = paddedId(target);
  if (holdsLinkTo(page, digits)) {
    run.console.line("  - Link to page " + digits + " already present -- skipping");
    return;
  }

  beginPage(run, kContentsPage);
  run.output.writer->writeExact(page.data(), static_cast<std::uint16_t>(page.size()));
  copy.reset();
  Formatter& formatter = run.formatter;
  formatter.writeLine("");
  addEntry(formatter, target, run.runTitle, false);
  formatter.finishPage();
  checkPageSize(run);
}
