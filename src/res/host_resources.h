// Tarvo's resource files: the font widths from QX.RES, and the lookup chain of QX.RES and the
// additional resource files that qx-res.cfg lists.
//
// The chain's head is the file searched first: the file listed last in qx-res.cfg, then the
// earlier ones in reverse order, and QX.RES last.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "res/font_widths.h"
#include "platform/console.h"
#include "res/file_stream.h"
#include "res/resource_reader.h"

struct HostResources {
  std::unique_ptr<ResourceReader> head;  // none when QX.RES could not be opened
  bool additionalLoaded = false;         // openAdditionalResources has run
};

// A file stream open for reading, or none when the file cannot be opened.
std::unique_ptr<FileStream> openForReading(std::string_view path);

// Opens QX.RES in the host directory (empty, or ending in a separator) as the head of the
// chain and loads the widths of its font (resource 3903). Without QX.RES the run ends, or when
// force is set (-f) goes on with widths of 8 and no chain.
void loadFontWidths(std::string_view hostDirectory, bool force, FontWidths& widths,
                    HostResources& resources, platform::Console& console);

// Puts readers of the files that qx-res.cfg lists in front of the chain, once a run; the
// output file, outputName in the host directory, is never one of them.
void openAdditionalResources(std::string_view hostDirectory, std::string_view outputName,
                             HostResources& resources, platform::Console& console);

// A file that qx-res.cfg lists: its name as written there (without comment and blanks) and
// its path in the host directory.
struct AdditionalResourceFile {
  std::string name;
  std::string path;
};

// The files that qx-res.cfg lists, in its order, without the output file (outputName in the
// host directory, by name in any letter case or as the same file on disk). None when
// qx-res.cfg cannot be read.
std::vector<AdditionalResourceFile> additionalResourceFiles(std::string_view hostDirectory,
                                                            std::string_view outputName);

// A reader on the file, or none when it cannot be opened (nothing is reported).
std::unique_ptr<ResourceReader> openResourceFile(std::string_view path);

// Closes every file of the chain.
void releaseHostResources(HostResources& resources);
