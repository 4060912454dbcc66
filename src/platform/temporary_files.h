// The run's temporary files: remembered while they exist, so that a run that is stopped (by
// SIGINT, SIGTERM or SIGHUP; by a console's Ctrl+C or its closing on Windows) removes them
// before it ends, and found again when a killed run could not.
//
// Every temporary file is named ".pagepak-" and six to eight ASCII letters or digits. The
// files that `FileHandle::createUnique` makes are remembered by it and forgotten by
// `removeHostFile` and `replaceWith`; the stop handler only unlinks the names it finds in a
// fixed table and ends the process, which is all a signal handler may safely do.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for a name that has exactly the form of a temporary file's name.
bool isTemporaryFileName(std::string_view name);

// Remembers or forgets a temporary file by its system's path. A name that does not fit the
// table is not remembered (a stop then leaves it, as a kill would).
void rememberTemporaryFile(const std::string& hostName);
void forgetTemporaryFile(const std::string& hostName);

// From now on a stop removes every remembered file and ends the program with exit code
// 128 + the signal's number, writing nothing more.
void removeTemporaryFilesOnStop();

// Removes the temporary files that killed runs left in the directory (a program path; empty
// is the working directory): every regular file, not a link, whose name has the form above.
// A file that cannot be removed stays; nothing is reported.
void removeStaleTemporaryFiles(std::string_view directory);

// The table behind the stop handler: the number of its slots, and the name in a slot, or null
// when the slot is free. Safe to call from a signal handler.
int temporaryFileSlots();
const char* temporaryFileInSlot(int slot);

}  // namespace platform
