#include "run/chain_ids.h"

#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "res/host_resources.h"
#include "run/run.h"

namespace {

struct ChainFile {
  std::string name;  // as qx-res.cfg writes it, or QX.RES
  const ResourceReader* reader;
};

}  // namespace

void reportChainIdConflicts(Run& run) {
  const ResourceReader* qxRes = run.hostResources.head.get();
  if (qxRes == nullptr) return;
  const Options& options = run.options;

  std::vector<std::unique_ptr<ResourceReader>> opened;
  std::vector<ChainFile> chain;
  for (const AdditionalResourceFile& file :
       additionalResourceFiles(options.hostDirectory, options.outputName)) {
    std::unique_ptr<ResourceReader> reader = openResourceFile(file.path);
    if (!reader) continue;  // reported when the chain is built for the contents page, if ever
    chain.push_back({file.name, reader.get()});
    opened.push_back(std::move(reader));
  }
  // Search order: the file listed last comes first, QX.RES last.
  std::vector<ChainFile> searchOrder(chain.rbegin(), chain.rend());
  searchOrder.push_back({"QX.RES", qxRes});

  for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (page->redirectTarget != nullptr) continue;  // no page of its own
    for (const ChainFile& file : searchOrder) {
      if (file.reader->holdsResource(page->id)) {
        warning(run.console, "Id value for file " + page->fileName.str() + " is also used in " +
                                 file.name);
        break;
      }
    }
  }
}
