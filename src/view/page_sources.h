// PageSources: the HTML file each page was converted from, as the conversion's list file names
// it. An RZ file keeps no file name of its pages; a list file (pagepak -l) gives fixed Ids to
// files, and the same file tells the viewer which file each Id came from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct PageSources {
  std::map<std::int32_t, std::string> files;  // by Id, the file the list gives it
  std::vector<std::string> warnings;          // the list file's own, as the converter gives them
  std::string failure;                        // why the list file could not be read, or empty
};

// Reads the list file at path as the converter reads it (its lines, comments, the '*' mark, the
// numbers -s takes). A file named without a valid Id names no page, and an Id given to two
// files names neither. failure is set when the file cannot be read.
PageSources readPageSources(std::string_view path);
