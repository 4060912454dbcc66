#include "cli/wildcards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_routines.h"
#include "platform/directory.h"

void expandWildcards(std::string_view pattern, ArgumentList& list) {
  std::vector<platform::FoundEntry> entries;
  // A directory that cannot be searched has no matches; entries found before a read error
  // are matches all the same.
  platform::searchDirectory(pattern, entries);

  PathText path(pattern);
  std::vector<std::string> matches;
  for (const platform::FoundEntry& entry : entries) {
    // ".", ".." and hidden names are never matches, as on DOS.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    std::string name = entry.name;
    for (char& c : name) c = lowerCaseChar(c);
    replaceFileName(path, name);
    matches.push_back(path.str());
  }
  if (matches.empty()) {
    list.appendArgument(pattern);
    return;
  }
  // Ascending by unsigned bytes, a text before every longer text it begins: the order in
  // which each match would go in front of the first one not smaller than itself. Equal texts
  // are the same bytes, so their order among themselves shows nowhere.
  std::sort(matches.begin(), matches.end());
  for (const std::string& match : matches) list.appendArgument(match);
}
