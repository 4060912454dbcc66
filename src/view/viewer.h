// The viewer's driver: reads the command line, opens the file and the chain of Tarvo's
// resource files, and writes the web site, one page as text, or the list of pages.
//
// Exit codes: 0 when done (also when problems were found: they are findings, not failures),
// 1 when the file cannot be opened, is not an RZ file, lacks the page asked for, or the site
// cannot be written, 2 when the command line is wrong. Errors, warnings and the problems found
// go to standard error, everything else to standard output.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// Runs the viewer on the arguments (the program's name not among them).
int runViewer(const std::vector<std::string>& arguments, platform::Console& console);
