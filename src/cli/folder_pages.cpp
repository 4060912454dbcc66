/*
 * Turns a folder into a sorted list of the HTML pages below it. folderPages settles the separator,
 * walk collects relative paths joined with '/' while sharing one list of folders already visited,
 * and the results are then sorted, given the caller's separator and put behind the folder's name.
 */
#include "cli/folder_pages.h"

#include <algorithm>
#include <vector>

#include "base/text_routines.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace {

// Only the text after the last dot counts: "a.b.HTML" is a page, "page.htm.bak" is not.
bool isPageName(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension;
  for (char c : name.substr(dot + 1)) extension += lowerCaseChar(c);
  return extension == "htm" || extension == "html";
}

// Adds the pages below the folder (a program path ending in a separator) to paths, each as
// below + its name, and walks the folders in it.
void walk(const std::string& folder, const std::string& below, std::vector<std::string>& paths,
          std::vector<platform::FileIdentity>& walked) {
  platform::FileIdentity identity;
  // The identity is recorded before the entries are walked, so a link back to a parent folder ends
  // the recursion. A folder whose identity cannot be had is walked unchecked.
  if (platform::fileIdentity(folder, identity)) {
    if (std::find(walked.begin(), walked.end(), identity) != walked.end()) return;
    walked.push_back(identity);
  }
  std::vector<platform::FoundEntry> entries;
  platform::searchDirectory(folder + "*", entries);
  for (const platform::FoundEntry& entry : entries) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    if (entry.isDirectory) {
      walk(folder + entry.name + "/", below + entry.name + "/", paths, walked);
    } else if (isPageName(entry.name)) {
      paths.push_back(below + entry.name);
    }
  }
}

}  // namespace

std::vector<std::string> folderPages(std::string_view folder) {
  std::string start(folder);
  // The paths below keep the separator the folder is written with.
  char separator = '/';
  if (!start.empty() && (start.back() == '/' || start.back() == '\\')) {
    separator = start.back();
  } else {
    // A '\' is chosen only when no '/' occurs: "a\b" gets '\', while "a/b\c" and "docs" get '/'.
    if (start.find('\\') != std::string::npos && start.find('/') == std::string::npos) {
      separator = '\\';
    }
    start += separator;
  }
  std::vector<std::string> below;
  std::vector<platform::FileIdentity> walked;
  walk(start, "", below, walked);
  // Sorting comes before the separators change: '/' sorts below letters and digits but '\' above
  // capitals, so the order would otherwise depend on how the folder was written.
  std::sort(below.begin(), below.end());
  std::vector<std::string> paths;
  paths.reserve(below.size());
  for (std::string& path : below) {
    if (separator != '/') std::replace(path.begin(), path.end(), '/', separator);
    paths.push_back(start + path);
  }
  return paths;
}
