// The command line of pagepak-view:
//
//   pagepak-view [-d TARVO] [-b BYTES] [-l LIST] [-o DIR] [FILE]
//                                                        write the web site of FILE's pages into DIR
//   pagepak-view [-d TARVO] --text ID [FILE]             print page ID as readable text
//   pagepak-view [-d TARVO] --list [FILE]                list FILE's pages
//   pagepak-view --help | --version
//
// FILE defaults to pagepak.res in Tarvo's directory, DIR to pagepak-site. Tarvo's directory is
// -d, else the directory that holds FILE (its QX.RES and qx-res.cfg lie beside it), else the
// current one. With -d a FILE that is not found as given is looked for in Tarvo's directory.
// A page over BYTES (default 65000, the most Tarvo shows; 32000 for Tarvo 1.0.2.3 and before)
// is a problem. LIST is the list file of the conversion (pagepak -l): the index names the HTML
// file of each page that it gives an Id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ViewerOptions {
  enum class Action { Export, Text, List, Help, Version };
  Action action = Action::Export;
  std::string hostDirectory;  // empty, or ending in a separator
  bool hostDirectoryGiven = false;  // by -d
  bool fileGiven = false;
  std::string file;           // the RZ file to view
  std::string siteDirectory = "pagepak-site";
  std::string listFile;       // -l, or empty
  std::int16_t textPage = 0;  // for Action::Text
  std::int32_t sizeLimit = 65000;  // the largest page that is no problem
};

// The options of the arguments (the program's name not among them). False when the command
// line is wrong; error then says why.
bool parseViewerOptions(const std::vector<std::string>& arguments, ViewerOptions& options,
                        std::string& error);

// The usage text, one line per element.
std::vector<std::string> viewerUsage();
