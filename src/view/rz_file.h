// RzFile: an RZ resource file opened for viewing, after a check that it is one.
//
// The converter reads any file as an RZ file (what is missing reads as zeros); a viewer
// refuses what is not one, so that a help author who names the wrong file hears so instead of
// seeing an empty or nonsensical listing. Resources are read whole, whatever their size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "res/resource_reader.h"

// Opens the file with the product's reader. None when the file cannot be opened or is not a
// finished RZ file: its magic is not "RZ", its directory does not lie whole inside it, an
// entry's bytes lie outside the resource data, or two entries share bytes; reason then says
// what is wrong, in words that follow the file's name ("is not an RZ resource file: ...").
// So every resource of a file that passes is read whole from the file's own bytes, and all of
// them together are never more than the file holds.
// The reason openRzFile gives for a file that cannot be opened at all (missing, unreadable,
// or no regular file).
inline constexpr std::string_view kCannotBeOpened = "cannot be opened";

std::unique_ptr<ResourceReader> openRzFile(std::string_view path, std::string& reason);

// The ids of the file's own resources in directory order, each once (a reader finds only the
// first resource of an id).
std::vector<std::int16_t> resourceIds(const ResourceReader& reader);

// Selects the resource through the reader's chain and reads all of its bytes. False when no
// file of the chain holds it, or the file ends before the resource does.
bool readWholeResource(ResourceReader& reader, std::int16_t id, std::string& bytes);
