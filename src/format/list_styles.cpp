#include "format/list_styles.h"

#include <algorithm>

#include "base/text_routines.h"

namespace {

struct Keyword {
  std::string_view name;
  char style;
};

constexpr Keyword kListStyleTypes[] = {
    {"decimal", '1'},     {"lower-alpha", 'a'}, {"lower-latin", 'a'}, {"upper-alpha", 'A'},
    {"upper-latin", 'A'}, {"lower-roman", 'i'}, {"upper-roman", 'I'},
};

// The classes that docutils' and Sphinx' linked style sheets number (ol.loweralpha {
// list-style: lower-alpha } and so on): rules of one class and the type.
constexpr Keyword kLinkedSheetClasses[] = {
    {"arabic", '1'},     {"loweralpha", 'a'}, {"upperalpha", 'A'},
    {"lowerroman", 'i'}, {"upperroman", 'I'},
};
constexpr std::int32_t kClassAndType = 11;

bool isCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isCssSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isCssSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// Whether a CLASS attribute's value names the class (one of its words).
bool namesClass(std::string_view classes, std::string_view name) {
  std::size_t start = 0;
  while (start < classes.size()) {
    std::size_t end = start;
    while (end < classes.size() && !isCssSpace(classes[end])) ++end;
    if (classes.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

// The text without its comments; a comment in a string is none.
std::string withoutComments(std::string_view css) {
  std::string kept;
  kept.reserve(css.size());
  char quote = 0;
  for (std::size_t i = 0; i < css.size(); ++i) {
    char c = css[i];
    if (quote == 0 && c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      std::size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      kept += ' ';
      continue;
    }
    if (quote != 0 && c == '\\' && i + 1 < css.size()) {
      kept += c;
      kept += css[++i];
      continue;
    }
    if (c == '"' || c == '\'') quote = quote == 0 ? c : (quote == c ? 0 : quote);
    kept += c;
  }
  return kept;
}

// The first of the bytes at or after from that is outside a string, or npos.
std::size_t findOutsideStrings(std::string_view css, std::string_view bytes, std::size_t from) {
  char quote = 0;
  for (std::size_t i = from; i < css.size(); ++i) {
    char c = css[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (bytes.find(c) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Where the block that opens at css[open] ('{') ends: its '}', or the end of the text.
std::size_t blockEnd(std::string_view css, std::size_t open) {
  std::int32_t depth = 0;
  for (std::size_t at = open; (at = findOutsideStrings(css, "{}", at)) != std::string_view::npos;
       ++at) {
    depth += css[at] == '{' ? 1 : -1;
    if (depth == 0) return at;
  }
  return css.size();
}

// The end of a name of a class, id or type that begins at from.
std::size_t nameEnd(std::string_view selector, std::size_t from) {
  std::size_t end = from;
  while (end < selector.size()) {
    char c = selector[end];
    bool nameByte = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    if (!nameByte) break;
    ++end;
  }
  return end;
}

}  // namespace

char declaredListNumbers(std::string_view declarations) {
  char style = 0;
  std::string lower = lowerCase(declarations);
  std::string_view rest = lower;
  while (!rest.empty()) {
    std::size_t end = findOutsideStrings(rest, ";", 0);
    std::string_view declaration = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view property = trimmed(declaration.substr(0, colon));
    if (property != "list-style-type" && property != "list-style") continue;
    // The value's words: a keyword among them is the style (list-style may name more).
    std::string_view value = declaration.substr(colon + 1);
    for (std::size_t start = 0; start < value.size();) {
      std::size_t wordEnd = start;
      while (wordEnd < value.size() && !isCssSpace(value[wordEnd]) && value[wordEnd] != '!') {
        ++wordEnd;
      }
      for (const Keyword& keyword : kListStyleTypes) {
        if (value.substr(start, wordEnd - start) == keyword.name) style = keyword.style;
      }
      start = wordEnd + 1;
    }
  }
  return style;
}

void ListStyleSheet::addStyleElement(std::string_view text) {
  // Only a list-style or list-style-type declaration numbers lists: a sheet without the words
  // (in any letter case) has no rule to add, and most sheets are read no further.
  const auto sameLetter = [](char a, char b) { return lowerCaseChar(a) == b; };
  constexpr std::string_view kProperty = "list-style";
  if (std::search(text.begin(), text.end(), kProperty.begin(), kProperty.end(), sameLetter) ==
      text.end()) {
    return;
  }
  const std::string css = withoutComments(text);
  const std::string_view sheet = css;
  std::size_t position = 0;
  while (position < sheet.size()) {
    std::size_t at = findOutsideStrings(sheet, "{;}", position);
    if (at == std::string_view::npos) break;
    std::string_view prelude = trimmed(sheet.substr(position, at - position));
    // The markup comment signs a STYLE element may hold around its rules mean nothing.
    for (std::string_view sign : {"<!--", "-->"}) {
      while (prelude.starts_with(sign)) prelude = trimmed(prelude.substr(sign.size()));
    }
    if (sheet[at] != '{') {  // a statement (@import ...) or a stray brace
      position = at + 1;
      continue;
    }
    std::size_t end = blockEnd(sheet, at);
    position = end + 1;
    if (prelude.starts_with("@")) continue;  // the rules of an at-rule hold only at times
    char style = declaredListNumbers(sheet.substr(at + 1, end - at - 1));
    if (style == 0) continue;
    // Each selector of the list that is one compound selector of an OL is a rule.
    for (std::size_t start = 0; start <= prelude.size();) {
      std::size_t comma = prelude.find(',', start);
      if (comma == std::string_view::npos) comma = prelude.size();
      std::string_view selector = trimmed(prelude.substr(start, comma - start));
      start = comma + 1;
      Rule rule;
      rule.style = style;
      std::size_t i = 0;
      if (selector.starts_with("*")) {
        i = 1;
      } else if (std::size_t typeEnd = nameEnd(selector, 0); typeEnd > 0) {
        if (lowerCase(selector.substr(0, typeEnd)) != "ol") continue;
        rule.specificity = 1;
        i = typeEnd;
      }
      bool understood = !selector.empty();
      while (understood && i < selector.size()) {
        char sign = selector[i];
        std::size_t end = nameEnd(selector, i + 1);
        if ((sign != '.' && sign != '#') || end == i + 1) {
          understood = false;  // a combinator, an attribute, a pseudo-class, an escape
          break;
        }
        std::string name(selector.substr(i + 1, end - i - 1));
        if (sign == '.') {
          rule.classes.push_back(name);
          rule.specificity += 10;
        } else {
          if (!rule.id.empty() && rule.id != name) understood = false;  // matches no element
          rule.id = name;
          rule.specificity += 100;
        }
        i = end;
      }
      if (understood) rules_.push_back(std::move(rule));
    }
  }
}

char ListStyleSheet::numbersFor(std::string_view styleAttribute, std::string_view classes,
                                std::string_view id) const {
  if (char style = declaredListNumbers(styleAttribute)) return style;
  std::int32_t best = -1;
  char style = 0;
  for (const Keyword& linked : kLinkedSheetClasses) {
    if (namesClass(classes, linked.name) && kClassAndType >= best) {
      best = kClassAndType;
      style = linked.style;
    }
  }
  // A later rule of the same specificity wins, as the cascade has it.
  for (const Rule& rule : rules_) {
    if (rule.specificity < best || (!rule.id.empty() && rule.id != id)) continue;
    bool matches = true;
    for (const std::string& name : rule.classes) matches = matches && namesClass(classes, name);
    if (!matches) continue;
    best = rule.specificity;
    style = rule.style;
  }
  return style;
}
