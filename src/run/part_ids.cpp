/*
 * Hands out resource Ids for the extra parts of split pages. The first take marks the Ids in use
 * in a bit set and puts a cursor just past the highest page Id; each take then moves that cursor
 * upward over marked Ids. Set and cursor outlive the call, so two split pages never share a new
 * Id.
 */
#include "run/part_ids.h"

#include <memory>

#include "base/messages.h"
#include "res/host_resources.h"
#include "run/run.h"

namespace {

constexpr PageId kContentsPage = 11111;

void holdDirectory(const ResourceReader& reader, std::bitset<32768>& held) {
  for (std::size_t i = 0; i < reader.entryCount(); ++i) {
    std::int16_t id = reader.entryAt(i).id;
    // A negative Id, cast to size_t, would be far outside the bit set.
    if (id > 0) held.set(static_cast<std::size_t>(id));
  }
}

}  // namespace

void PartIds::prepare(Run& run) {
  prepared_ = true;
  std::int32_t highest = 0;
  for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (page->id > 0) {
      held_.set(static_cast<std::size_t>(page->id));
      if (page->id > highest) highest = page->id;
    }
  }
  for (PageId id : run.pages.listFileIds) held_.set(static_cast<std::size_t>(id));
  if (run.indexPage == nullptr && run.options.baseId > 0) {
    held_.set(static_cast<std::size_t>(run.options.baseId));
    if (run.options.baseId > highest) highest = run.options.baseId;
  }
  held_.set(static_cast<std::size_t>(kContentsPage));
  // The files Tarvo looks pages up in: QX.RES, open already, and the files of qx-res.cfg,
  // opened for this look alone (one that cannot be opened holds nothing Tarvo finds).
  if (const ResourceReader* qxRes = run.hostResources.head.get()) {
    holdDirectory(*qxRes, held_);
    const Options& options = run.options;
    for (const AdditionalResourceFile& file :
         additionalResourceFiles(options.hostDirectory, options.outputName)) {
      std::unique_ptr<ResourceReader> reader = openResourceFile(file.path);
      if (reader) holdDirectory(*reader, held_);
    }
  }
  // Ids from resource files and the list file are marked but do not raise this start.
  next_ = highest + 1;
}

std::vector<PageId> PartIds::take(Run& run, PageId first, std::int32_t count) {
  if (!prepared_) prepare(run);
  std::vector<PageId> ids{first};
  // With pages up to 120 and 121 held, take(run, 50, 3) gives 50, 122, 123 and leaves next_ at
  // 124.
  while (static_cast<std::int32_t>(ids.size()) < count) {
    while (next_ <= 32767 && held_.test(static_cast<std::size_t>(next_))) ++next_;
    if (next_ > 32767) fatalError(run.console, "Argument to `-s' is too big for this file set.");
    ids.push_back(static_cast<PageId>(next_));
    held_.set(static_cast<std::size_t>(next_));
    ++next_;
  }
  return ids;
}
