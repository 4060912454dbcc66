/*
 * Builds the search chain from its far end: QX.RES is opened first, and each additional file that
 * opens is linked in front of what is already there. With A and B listed in that order, files
 * grows from QX.RES to A, QX.RES and then B, A, QX.RES. The viewed file's reader receives the
 * finished chain last. The entries in files hold plain pointers, taken before ownership of the
 * readers moves on.
 */
#include "view/tarvo_chain.h"

#include <memory>
#include <utility>

#include "res/host_resources.h"
#include "view/rz_file.h"

namespace {

std::string leftOut(std::string_view name, const std::string& reason) {
  // Appended in turn: GCC 12 sees an overlap that is not there in "`" + string.
  std::string text(1, '`');
  text.append(name).append("' ").append(reason).append(": it is left out of the chain");
  return text;
}

}  // namespace

TarvoChain chainTarvoFiles(ResourceReader& viewed, std::string_view hostDirectory,
                           std::string_view viewedName) {
  TarvoChain chain;
  std::string reason;
  std::string qxRes = std::string(hostDirectory) + "qx.res";
  std::unique_ptr<ResourceReader> head = openRzFile(qxRes, reason);
  if (!head) {
    if (reason == kCannotBeOpened) return chain;  // the font's reading said so already
    chain.warnings.push_back(leftOut("QX.RES", reason));
  } else {
    chain.files.push_back({"QX.RES", head.get()});
  }
  for (const AdditionalResourceFile& file : additionalResourceFiles(hostDirectory, viewedName)) {
    std::unique_ptr<ResourceReader> reader = openRzFile(file.path, reason);
    if (!reader) {
      chain.warnings.push_back(reason == kCannotBeOpened
                                   ? "Can't open additional resource file `" + file.name + "'"
                                   : leftOut(file.name, reason));
      continue;
    }
    // The file listed last is searched first.
    chain.files.insert(chain.files.begin(), {file.name, reader.get()});
    // head is null here only when QX.RES failed its check and no listed file has opened yet; this
    // reader then becomes the chain's end.
    if (head) chainReader(*reader, std::move(head));
    head = std::move(reader);
  }
  if (head) chainReader(viewed, std::move(head));
  return chain;
}
