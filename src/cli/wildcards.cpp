#include "cli/wildcards.h"

// Until the directory search is built, a pattern stands for itself.
void expandWildcards(std::string_view pattern, ArgumentList& list) { list.appendArgument(pattern); }
