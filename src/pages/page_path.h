// A page's path made whole: the form in which a page is known and in which a link finds it.
//
// Every file given is one page, known by its path: '\' and '/' alike, "." and ".." resolved,
// no empty components. Letters are compared without case (help sets come from DOS, where
// letter case never mattered), but a path spelled as the page's own comes first, so that
// index.html and Index.html, two files on disk, stay two pages. A link's path is read the way a browser reads it, relative to the folder of
// the page that holds it, so "../reference/fixtures.html" in how-to/assert.html is the page
// reference/fixtures.html. A path beginning with a separator, or with a drive letter, ':' and
// a separator, stands on its own.
#pragma once

#include <string_view>

#include "base/short_text.h"

// A folder of up to 4095 bytes and a path of as much again.
using PagePathKey = ShortText<8191>;

// The key of the path read in the folder, itself a key's folder part (empty, or ending in '/'),
// its letters as written.
PagePathKey pagePathKey(std::string_view folder, std::string_view path);
inline PagePathKey pagePathKey(std::string_view path) { return pagePathKey({}, path); }
// The same of a file name alone (no separator, not "." or ".."): the folder and the name.
inline PagePathKey bareNameKey(std::string_view folder, std::string_view name) {
  PagePathKey key(folder);
  key.append(name);
  return key;
}

// The path made whole as a page's name reads: "." components and empty ones left out, a
// folder followed by ".." resolved, each separator as written. A path of a file keeps its
// root, its drive and the ".." that lead above its start, so it still names the same place;
// one that comes back to where it began is ".".
PathText wholePath(std::string_view path);

// Turns the key's letters into upper case: the key that compares paths without case.
void foldLetterCase(PagePathKey& key);

// The folder part of a key: up to and including its last '/', empty when it has none.
std::string_view keyFolder(std::string_view key);

// The file name of a key: what follows its last '/'.
std::string_view keyFileName(std::string_view key);

// How many folders a key names: its '/' (a path from the top counts its root as one).
std::size_t keyDepth(std::string_view key);
