#include "cli/command_substitution.h"

// Until commands can be run, a backquoted text stands for itself.
void substituteCommand(std::string_view text, ArgumentList& list, platform::Console&) {
  list.appendArgument(text);
}
