// Wild-card patterns on the command line.
#pragma once

#include <string_view>

#include "cli/argument_list.h"

// Appends the names that match the pattern, sorted, each after the pattern's own directory
// part and marked as a matched name (and a matched directory, when it is one); or the pattern
// itself when none does.
void expandWildcards(std::string_view pattern, ArgumentList& list);
