// The directory search behind the program's own wild cards.
//
// A pattern is a program path whose last component may hold wild cards: its directory part
// runs up to and including its last '\', '/' or ':' (none means the working directory) and is
// mapped like every other program path (see `hostPath`). The name part matches an entry's
// name ignoring ASCII letter case, '*' standing for any run of bytes and '?' for exactly one;
// a name part that ends in ".*" also matches names that hold no dot at all. On Windows the
// system's own search takes the whole pattern and decides what matches, as on DOS;
// `matchesWildcard` is the POSIX side's matcher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry that a search found: its name as the directory holds it, and its kind.
struct FoundEntry {
  std::string name;
  bool isDirectory = false;
};

// True when the name matches the name part of a pattern, by the rules above.
bool matchesWildcard(std::string_view namePart, std::string_view name);

// Appends every entry of the pattern's directory whose name matches its name part, in the
// order the directory lists them, entries of every kind ("." and ".." and other names that
// begin with '.' included when they match). Returns 0, or the system's error number when the
// directory cannot be searched (it does not exist, is no directory, cannot be read); the
// entries found before an error that stops the search part-way are kept.
int searchDirectory(std::string_view pattern, std::vector<FoundEntry>& entries);

}  // namespace platform
