/*
 * Switches a Formatter into a code block and back by adding the code indent to its line prefixes
 * and later removing it.
 */
#include "format/code_blocks.h"

void startCodeBlock(Formatter& formatter, Text first, Text continuation) {
  // Copied before the indent is added: the mark takes the indent's place, with the same width of
  // four.
  Text goesOn = continuation;
  goesOn.append(kCodeGoesOn);
  first.append(kCodeIndent);
  continuation.append(kCodeIndent);
  formatter.startBlock(first, continuation, true);
  formatter.preformattedWrapPrefix = goesOn;
  formatter.beginCodeLines();
}

void endCodeBlock(Formatter& formatter) {
  formatter.dropWaitingCodeLines();
  formatter.preformattedWrapPrefix.clear();
  std::string_view prefix = formatter.continuationPrefix.view();
  if (prefix.ends_with(kCodeIndent)) {
    formatter.continuationPrefix = Text(prefix.substr(0, prefix.size() - kCodeIndent.size()));
  }
  formatter.firstPrefix = formatter.continuationPrefix;
}
