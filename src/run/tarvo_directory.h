// Tarvo's directory, claimed by a run before it reads or writes anything there.
//
// Tarvo's files (QX.RES, qx-res.cfg, the output) lie in the directory part of hostDirectory:
// all of it, unless it ends in ':' ("c:" gives files named c:qx.res in the working directory,
// "help/c:" files in help). A run holds that directory, or the working directory when the
// part is empty, for as long as it lasts, so that two runs never rewrite qx-res.cfg at once,
// and removes the temporary files that killed runs left there.
#pragma once

#include <string>
#include <string_view>

struct Run;

// The directory that holds Tarvo's files: hostDirectory up to its last '/' or '\' when it
// ends in ':', else all of it; empty for the working directory.
std::string tarvoDirectoryOf(std::string_view hostDirectory);

// Ends the run when Tarvo's directory does not exist (or is no directory that can be
// searched) or another run holds it; otherwise locks it (when it can be locked at all) and
// removes the stale temporary files in it.
void claimTarvoDirectory(Run& run);
