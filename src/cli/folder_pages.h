// A folder given as a page argument: every HTML file under it is a page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The paths of the .htm and .html files (letter case aside) in the folder and in its folders,
// at any depth, each the folder as given, a separator and its path below it, sorted by that
// path. Names beginning with '.' are passed over, as the wild cards pass over them, and a
// folder reached again through a link on disk is not walked twice.
std::vector<std::string> folderPages(std::string_view folder);
