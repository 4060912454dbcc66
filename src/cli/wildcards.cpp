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

  // Every match is the pattern's own directory part and its name: a name holding ':' or '\'
  // (legal on POSIX) must not become the directory part of the matches after it.
  std::size_t nameStart = pattern.size();
  while (nameStart > 0 && !isPathSeparator(pattern[nameStart - 1])) --nameStart;
  const std::string_view directoryPart = pattern.substr(0, nameStart);
  struct Match {
    std::string name;
    bool isDirectory;
    bool operator<(const Match& other) const { return name < other.name; }
  };
  std::vector<Match> matches;
  for (const platform::FoundEntry& entry : entries) {
    // ".", ".." and hidden names are never matches, as on DOS.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    std::string match(directoryPart);
    for (char c : entry.name) match += lowerCaseChar(c);
    matches.push_back({std::move(match), entry.isDirectory});
  }
  if (matches.empty()) {
    list.appendArgument(pattern);
    return;
  }
  // Ascending by unsigned bytes, a text before every longer text it begins: the order in
  // which each match would go in front of the first one not smaller than itself. Equal texts
  // are the same bytes, so their order among themselves shows nowhere.
  std::sort(matches.begin(), matches.end());
  for (const Match& match : matches) list.appendArgument(match.name, true, match.isDirectory);
}
