#include "pages/page_path.h"

#include <algorithm>
#include <cstdint>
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

// A file name without folders, what most links hold: read in the folder as it stands.
bool isBareName(std::string_view path) {
  return !path.empty() && path != "." && path != ".." &&
         std::none_of(path.begin(), path.end(), isSeparator);
}

}  // namespace

PagePathKey pagePathKey(std::string_view folder, std::string_view path) {
  if (isBareName(path)) return bareNameKey(folder, path);
  PagePathKey key;
  std::size_t root = rootLength(path);
  if (root > 0) {
    key.append(path.substr(0, root));
    key[key.size() - 1] = '/';
    path.remove_prefix(root);
  } else {
    key.append(folder);
    root = rootLength(folder);
  }
  // key is empty or ends in '/' here, and after every component.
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
      std::string_view held = key.view().substr(root);
      if (held.empty() || held == "../" || held.ends_with("/../")) {
        // Above a relative path's start it stays; above a root there is nothing.
        if (root == 0) key.append("../");
        continue;
      }
      std::size_t cut = held.size() - 1;
      while (cut > 0 && held[cut - 1] != '/') --cut;
      key.truncate(root + cut);
      continue;
    }
    key.append(component);
    key.append('/');
    endsInName = !separatorAfter;
  }
  // A path that names a file has no separator at its end; one that names a folder keeps it.
  if (endsInName) key.popBack();
  return key;
}

PathText wholePath(std::string_view path) {
  const bool given = !path.empty();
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
  // A path that comes back to where it began ("u/..", "./") names that folder.
  if (whole.empty() && given) whole.append(".");
  return whole;
}

void foldLetterCase(PagePathKey& key) {
  // A link whose spelling no page has is folded: eight bytes at a time, where each byte that
  // is a..z (its low seven bits from 'a' to 'z', its top bit clear) loses its 0x20.
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = ones * 0x80;
  char* const bytes = &key[0];
  const std::size_t size = key.size();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    const std::uint64_t low = word & ~highs;
    const std::uint64_t fromA = low + ones * (0x80 - 'a');     // top bit set: at least 'a'
    const std::uint64_t pastZ = low + ones * (0x80 - 'z' - 1);  // top bit set: beyond 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~word & highs;
    word -= lower >> 2;
    std::memcpy(bytes + i, &word, sizeof word);
  }
  for (; i < size; ++i) key[i] = upperCaseChar(key[i]);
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
