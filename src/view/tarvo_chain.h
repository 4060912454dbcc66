// The chain of Tarvo's resource files behind a viewed file: the additional resource files that
// qx-res.cfg lists (the one listed last first), then QX.RES, each opened and checked as the
// viewed file is (openRzFile). A file that fails the check is left out of the chain with a
// warning, so no file of the chain is read beyond its own bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "res/resource_reader.h"
#include "view/page_set.h"

struct TarvoChain {
  std::vector<ChainFile> files;       // the files put behind the viewed one, in search order
  std::vector<std::string> warnings;  // one message each
};

// Puts Tarvo's files of the directory (empty, or ending in a separator) behind the viewed
// file's reader. The viewed file, viewedName in the directory, is never read a second time.
// Without QX.RES no further file is read.
TarvoChain chainTarvoFiles(ResourceReader& viewed, std::string_view hostDirectory,
                           std::string_view viewedName);
