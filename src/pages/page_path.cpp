#include "pages/page_path.h"

#include <algorithm>
#include <cstring>

#include "base/text_routines.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// How many bytes of the path its root takes ("/", or a drive letter with ':' and a
// separator); 0 for a relative path.
std::size_t rootLength(std::string_view path) {
  if (!path.empty() && isSeparator(path[0])) return 1;
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) return 3;
  return 0;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

// The eight bytes with a..z turned into A..Z, all at once.
std::uint64_t upperCaseWord(std::uint64_t word) {
  const std::uint64_t low = word & (0x7F * kEachByte);
  const std::uint64_t fromA = low + (0x80 - 'a') * kEachByte;    // high bit: at least 'a'
  const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kEachByte;  // high bit: beyond 'z'
  const std::uint64_t letters = fromA & ~pastZ & ~word & (0x80 * kEachByte);
  return word - (letters >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

}  // namespace

std::uint64_t keyHash(std::string_view first, std::string_view second, bool folded) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ (first.size() + second.size());
  auto mix = [&hash, folded](std::uint64_t word) {
    if (folded) word = upperCaseWord(word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  };
  std::uint64_t word = 0;
  while (first.size() >= 8) {
    std::memcpy(&word, first.data(), 8);
    mix(word);
    first.remove_prefix(8);
  }
  // The last bytes of the first piece, then as many of the second as make eight.
  unsigned char joined[8] = {};
  if (!first.empty()) std::memcpy(joined, first.data(), first.size());
  std::size_t taken = std::min<std::size_t>(8 - first.size(), second.size());
  if (taken > 0) std::memcpy(joined + first.size(), second.data(), taken);
  second.remove_prefix(taken);
  if (first.size() + taken == 8) {
    std::memcpy(&word, joined, 8);
    mix(word);
    while (second.size() >= 8) {
      std::memcpy(&word, second.data(), 8);
      mix(word);
      second.remove_prefix(8);
    }
    if (!second.empty()) {
      std::memset(joined, 0, 8);
      std::memcpy(joined, second.data(), second.size());
      std::memcpy(&word, joined, 8);
      mix(word);
    }
  } else if (first.size() + taken > 0) {
    std::memcpy(&word, joined, 8);
    mix(word);
  }
  return hash;
}

SplitPathKey splitPagePathKey(std::string_view folder, std::string_view path) {
  SplitPathKey key;
  // A bare file name, what most links hold, is read in the folder as it stands.
  if (!path.empty() && path != "." && path != ".." &&
      std::none_of(path.begin(), path.end(), isSeparator)) {
    key.folder = folder;
    key.rest.assign(path);
    return key;
  }
  std::size_t root = rootLength(path);
  if (root > 0) {
    key.rest.append(path.substr(0, root));
    key.rest[key.rest.size() - 1] = '/';
    path.remove_prefix(root);
  } else {
    key.folder = folder;
    root = rootLength(folder);
  }
  // The key's bytes are the folder's and then the rest's.
  auto at = [&key](std::size_t i) {
    return i < key.folder.size() ? key.folder[i] : key.rest[i - key.folder.size()];
  };
  auto truncate = [&key](std::size_t n) {
    if (n >= key.folder.size()) {
      key.rest.truncate(n - key.folder.size());
    } else {
      key.folder = key.folder.substr(0, n);
      key.rest.clear();
    }
  };
  // The key is empty or ends in '/' here, and after every component.
  bool endsInName = false;
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string_view component = path.substr(0, end);
    const bool separatorAfter = end < path.size();
    path.remove_prefix(separatorAfter ? end + 1 : end);
    endsInName = false;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // What the key holds after its root: nothing, "../", or a name that ends in "/../" stay.
      const std::size_t size = key.size();
      const std::size_t held = size - root;
      const bool upward = held >= 3 && at(size - 1) == '/' && at(size - 2) == '.' &&
                          at(size - 3) == '.' && (held == 3 || at(size - 4) == '/');
      if (held == 0 || upward) {
        // Above a relative path's start it stays; above a root there is nothing.
        if (root == 0) key.rest.append("../");
        continue;
      }
      std::size_t cut = held - 1;
      while (cut > 0 && at(root + cut - 1) != '/') --cut;
      truncate(root + cut);
      continue;
    }
    key.rest.append(component);
    key.rest.append('/');
    endsInName = !separatorAfter;
  }
  // A path that names a file has no separator at its end; one that names a folder keeps it.
  if (endsInName) key.rest.popBack();
  return key;
}

PagePathKey pagePathKey(std::string_view folder, std::string_view path) {
  SplitPathKey split = splitPagePathKey(folder, path);
  PagePathKey key(split.folder);
  key.append(split.rest.view());
  return key;
}

PathText wholePath(std::string_view path) {
  PathText whole;
  std::size_t root = rootLength(path);
  whole.append(path.substr(0, root));
  path.remove_prefix(root);
  // whole holds the root and then components, each followed by its separator.
  std::size_t fixed = root;  // what no ".." takes away: the root and the leading ".."
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string_view component = path.substr(0, end);
    std::string_view separator = path.substr(end, end < path.size() ? 1 : 0);
    path.remove_prefix(end + separator.size());
    if (component.empty() || (component == "." && (!separator.empty() || whole.size() > 0))) {
      continue;
    }
    // Nothing is above a root.
    if (component == ".." && whole.size() == fixed && root > 0) continue;
    if (component == ".." && whole.size() > fixed) {
      std::size_t cut = whole.size() - 1;
      while (cut > fixed && !isSeparator(whole[cut - 1])) --cut;
      whole.truncate(cut);
      continue;
    }
    whole.append(component);
    whole.append(separator);
    if (component == ".." && root == 0) fixed = whole.size();
  }
  return whole;
}

void foldLetterCase(PagePathKey& key) {
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = upperCaseChar(key[i]);
}

std::string_view keyFolder(std::string_view key) {
  std::size_t slash = key.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : key.substr(0, slash + 1);
}

std::string_view keyFileName(std::string_view key) {
  std::size_t slash = key.rfind('/');
  return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

std::size_t keyDepth(std::string_view key) {
  std::size_t depth = 0;
  for (char c : key) depth += c == '/';
  return depth;
}
