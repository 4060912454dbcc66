// Registering the output file in Tarvo's resource configuration file qx-res.cfg.
//
// Tarvo loads every resource file that qx-res.cfg in its directory lists. The output counts as
// registered when a line, trimmed and upper-cased, begins with the upper-cased output name;
// otherwise a line "<name>        ; <comment>" is added. The file is rewritten through a new
// file that then replaces it, so that a failed write leaves the old one whole; every line is
// kept as it was, and the file keeps its name and permission bits. A device in its place (a
// link to /dev/null) is written directly, never replaced.
#pragma once

#include <string_view>

#include "platform/console.h"

// Registers name (the output file, relative to hostDirectory) with the comment. Failures are
// warnings; the run goes on.
void registerOutputFile(std::string_view hostDirectory, std::string_view name,
                        std::string_view comment, platform::Console& console);

// True when qx-res.cfg in hostDirectory can be read and lists name already, so that
// registerOutputFile would leave it as it is.
bool outputRegistered(std::string_view hostDirectory, std::string_view name);
