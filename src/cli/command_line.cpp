#include "cli/command_line.h"

#include <new>
#include <optional>

#include "cli/command_substitution.h"
#include "cli/wildcards.h"
#include "platform/command_tail.h"
#include "platform/file.h"

namespace {

// The state of the argument being built while a tail is split.
struct SplitState {
  std::string argument;  // whole, however long: a text too long is left out, never cut
  char openQuote = 0;  // 0, '"', '\'' or '`'
  bool quoted = false;  // a double quote or apostrophe stood in it (not through an escape)
  int braceDepth = 0;   // counted outside quotes only
  bool wild = false;    // '*' anywhere, '?' outside quotes

  void resetArgument() {
    argument.clear();
    quoted = false;
    braceDepth = 0;
    wild = false;
  }
};

void finishArgument(const SplitState& state, ArgumentList& list, platform::Console& console) {
  const std::string& argument = state.argument;
  // Too long for an argument: neither a pattern nor a command, and never cut into another text.
  if (argument.size() > ArgumentText::capacity) {
    list.recordArgumentTooLong();
    return;
  }
  if (!argument.empty() && argument[0] == '`' && argument.back() == '`') {
    substituteCommand(argument, list, console);
  } else if (state.quoted) {
    list.appendArgument(argument);  // also when empty: "" is an argument
  } else if (!argument.empty()) {
    if (state.wild) {
      expandWildcards(argument, list);
    } else {
      list.appendArgument(argument);
    }
  }
}

bool isQuote(char c) { return c == '"' || c == '\'' || c == '`'; }

}  // namespace

void splitCommandTail(std::string_view tail, ArgumentList& list, platform::Console& console) {
  SplitState state;
  for (std::size_t i = 0; i <= tail.size(); ++i) {
    char c = i < tail.size() ? tail[i] : '\r';
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 32) {
      if ((state.openQuote == 0 && state.braceDepth == 0) || c == '\r') {
        finishArgument(state, list, console);
        state.resetArgument();
        if (c == '\r') return;
      } else {
        state.argument += c;
      }
    } else if (isQuote(c)) {
      if (state.openQuote == c) {
        state.openQuote = 0;
      } else if (state.openQuote == 0) {
        state.openQuote = c;
      } else if (c != '`') {
        state.argument += c;
      }
      // Backquotes stay in the text, so that the finished argument shows it is a command.
      if (c == '`') {
        state.argument += '`';
      } else {
        state.quoted = true;
      }
    } else if (c == '\\') {
      if (state.openQuote == '\'') {
        state.argument += c;
      } else if (i + 1 < tail.size() && isQuote(tail[i + 1])) {
        state.argument += tail[i + 1];
        ++i;
      } else {
        state.argument += c;
      }
    } else if (c == '{') {
      state.argument += c;
      if (state.openQuote == 0) ++state.braceDepth;
    } else if (c == '}') {
      state.argument += c;
      if (state.openQuote == 0 && state.braceDepth > 0) --state.braceDepth;
    } else {
      state.argument += c;
      if (c == '*' || (c == '?' && state.openQuote == 0)) state.wild = true;
    }
  }
}

std::string quoteForTail(std::string_view argument) {
  bool plain = !argument.empty();
  for (char c : argument) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 32 || isQuote(c) || c == '{' || c == '}') plain = false;
  }
  if (plain) return std::string(argument);

  std::size_t end = argument.size();
  while (end > 0 && argument[end - 1] == '\\') --end;
  std::string piece = "\"";
  for (std::size_t i = 0; i < end; ++i) {
    char c = argument[i];
    bool afterBackslash = i > 0 && argument[i - 1] == '\\';
    if (c == '"' || ((c == '\'' || c == '`') && afterBackslash)) piece += '\\';
    piece += c;
  }
  piece += '"';
  piece.append(argument.substr(end));
  return piece;
}

ArgumentList expandCommandLine(const std::vector<std::string>& arguments,
                               platform::Console& console) {
  ArgumentList list(arguments.empty() ? std::string() : arguments[0]);
  try {
    if (std::optional<std::string> tail = platform::rawCommandTail()) {
      // The system kept the command line as it was given: its tail is split whole.
      splitCommandTail(*tail, list, console);
      return list;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      if (!argument.empty() && platform::pathExists(argument)) {
        // A file's name is never a pattern or a command, whatever it holds.
        list.appendArgument(argument);
      } else {
        // Each argument is a tail of its own: a CR inside one ends only that argument's split.
        splitCommandTail(quoteForTail(argument), list, console);
      }
    }
  } catch (const std::bad_alloc&) {
    throw ExpansionFailure{": Not enough memory for parameter expansion."};
  }
  return list;
}
