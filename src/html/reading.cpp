#include "html/reading.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "base/text_routines.h"
#include "html/charset_labels.h"

namespace {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

inline char upper(char c) { return upperCaseChar(c); }

// True when text begins with word, compared ignoring ASCII case (word in upper case).
bool startsWithUpper(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (upper(text[i]) != word[i]) return false;
  }
  return true;
}

bool equalsUpper(std::string_view text, std::string_view word) {
  return text.size() == word.size() && startsWithUpper(text, word);
}

// What the bytes of attribute text are to findModernAttribute: white space (TAB, LF, FF, CR,
// space), what comes before a name (white space and '/'), what ends a name (white space, '/',
// '=', '>') and what ends an unquoted value (white space, '>').
struct AttributeBytes {
  constexpr AttributeBytes() : space{}, beforeName{}, endsName{}, endsUnquoted{} {
    for (char c : {' ', '\t', '\n', '\f', '\r'}) {
      auto b = static_cast<unsigned char>(c);
      space[b] = beforeName[b] = endsName[b] = endsUnquoted[b] = true;
    }
    constexpr auto slash = static_cast<unsigned char>('/');
    constexpr auto equals = static_cast<unsigned char>('=');
    constexpr auto greater = static_cast<unsigned char>('>');
    beforeName[slash] = endsName[slash] = endsName[equals] = true;
    endsName[greater] = endsUnquoted[greater] = true;
  }
  bool space[256];
  bool beforeName[256];
  bool endsName[256];
  bool endsUnquoted[256];
};
constexpr AttributeBytes attributeBytes;

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The charset named in a Content-Type value such as "text/html; charset=UTF-8".
std::string_view charsetOfContentType(std::string_view content) {
  for (std::size_t i = 0; i + 7 <= content.size(); ++i) {
    if (!startsWithUpper(content.substr(i), "CHARSET")) continue;
    std::string_view rest = content.substr(i + 7);
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
      char quote = rest.front();
      rest.remove_prefix(1);
      return rest.substr(0, rest.find(quote));
    }
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end]) && rest[end] != ';') ++end;
    return rest.substr(0, end);
  }
  return {};
}

// The text of a tag from just after its name up to its closing '>' (quotes protect a '>'); a
// tag that the window cuts before its '>' says nothing.
std::optional<std::string_view> tagAttributes(std::string_view text) {
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return text.substr(0, i);
    }
  }
  return std::nullopt;
}

// Notes what a declared character set says, when it names one. Besides UTF-8, the program
// reads the labels that stand for windows-1252 (ISO-8859-1 and US-ASCII among them): the
// classic reading takes their bytes as Latin-1, the modern one as windows-1252.
void noteCharset(std::string_view label, PageDeclaration& declaration) {
  label = trimSpaces(label);
  if (label.empty()) return;
  const std::string_view encoding = encodingOfLabel(label);
  if (encoding == "utf-8") {
    declaration.declaresUtf8 = true;
    return;
  }
  declaration.declaresOther = true;
  if (encoding != "windows-1252" && declaration.unreadableCharset.empty()) {
    declaration.unreadableCharset = label.substr(0, kCharsetNameLimit);
  }
}

bool isDoctypeHtml(std::string_view declaration) {
  // declaration is what follows "<!": DOCTYPE, white space, html, white space, '>'.
  if (!startsWithUpper(declaration, "DOCTYPE")) return false;
  std::string_view rest = declaration.substr(7);
  if (rest.empty() || !isSpace(rest.front())) return false;
  if (declaration.find('>') == std::string_view::npos) return false;
  rest = trimSpaces(rest.substr(0, rest.find('>')));
  if (equalsUpper(rest, "HTML")) return true;
  // The form for generators that cannot write the short one (Apache's manual is written so):
  // html SYSTEM "about:legacy-compat", either quote.
  if (!startsWithUpper(rest, "HTML ") && !startsWithUpper(rest, "HTML\t") &&
      !startsWithUpper(rest, "HTML\n") && !startsWithUpper(rest, "HTML\r")) {
    return false;
  }
  rest = trimSpaces(rest.substr(4));
  if (!startsWithUpper(rest, "SYSTEM")) return false;
  rest = trimSpaces(rest.substr(6));
  return rest == "\"about:legacy-compat\"" || rest == "'about:legacy-compat'";
}

}  // namespace

PageDeclaration readDeclaration(std::string_view start) {
  if (start.size() > kReadingWindow) start = start.substr(0, kReadingWindow);
  PageDeclaration declaration;
  declaration.byteOrderMark = start.starts_with("\xEF\xBB\xBF");
  if (start.starts_with("\xFF\xFE")) declaration.utf16ByteOrderMark = "UTF-16LE";
  if (start.starts_with("\xFE\xFF")) declaration.utf16ByteOrderMark = "UTF-16BE";
  for (std::size_t at = start.find('<'); at != std::string_view::npos;
       at = start.find('<', at + 1)) {
    std::string_view tag = start.substr(at + 1);
    if (tag.starts_with("!--")) {
      std::size_t end = tag.find("-->", 3);
      if (end == std::string_view::npos) break;
      at += end + 3;
      continue;
    }
    if (tag.starts_with("!")) {
      if (isDoctypeHtml(tag.substr(1))) declaration.html5Doctype = true;
      continue;
    }
    if (tag.starts_with("?")) {
      if (!startsWithUpper(tag.substr(1), "XML") || tag.size() < 5 || !isSpace(tag[4])) continue;
      std::optional<std::string_view> whole = tagAttributes(tag.substr(4));
      if (!whole) continue;
      std::string_view attributes = *whole;
      if (!attributes.empty() && attributes.back() == '?') attributes.remove_suffix(1);
      noteCharset(findModernAttribute(attributes, "ENCODING"), declaration);
      continue;
    }
    if (!startsWithUpper(tag, "META") || tag.size() < 5 || !(isSpace(tag[4]) || tag[4] == '/')) {
      continue;
    }
    std::optional<std::string_view> whole = tagAttributes(tag.substr(4));
    if (!whole) continue;
    std::string_view attributes = *whole;
    bool hasCharset = false;
    std::string_view charset = findModernAttribute(attributes, "CHARSET", &hasCharset);
    if (!hasCharset && equalsUpper(trimSpaces(findModernAttribute(attributes, "HTTP-EQUIV")),
                                   "CONTENT-TYPE")) {
      charset = charsetOfContentType(findModernAttribute(attributes, "CONTENT"));
    }
    noteCharset(charset, declaration);
  }
  return declaration;
}

void Utf8Check::feed(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    if (!valid_) return;
    if (pending_ == 0) {
      // Most of a page is ASCII: 32 bytes at a time, then eight, up to the first that is not.
      while (end - p >= 32) {
        std::uint64_t blocks[4];
        std::memcpy(blocks, p, 32);
        if (((blocks[0] | blocks[1] | blocks[2] | blocks[3]) & 0x8080808080808080u) != 0) break;
        p += 32;
      }
      while (end - p >= 8) {
        std::uint64_t block;
        std::memcpy(&block, p, 8);
        if ((block & 0x8080808080808080u) != 0) break;
        p += 8;
      }
      if (p == end) return;
    }
    auto b = static_cast<unsigned char>(*p++);
    if (pending_ > 0) {
      if (b < low_ || b > high_) {
        valid_ = false;
        return;
      }
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    multiByte_ = true;
    // The first byte fixes the length and the range of the byte after it, which rules out
    // overlong forms, surrogates and code points beyond U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }
}

namespace {

// Whether a '=' of the text has the name right before it (white space between them allowed),
// as every value of an attribute of that name has. Most tags lack most attributes asked for:
// this look, a memchr for each '=', settles those without reading every pair.
bool mayHaveValue(std::string_view s, std::string_view upperName) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  for (const char* p = begin; p != end;) {
    const void* at = std::memchr(p, '=', static_cast<std::size_t>(end - p));
    if (at == nullptr) break;
    const char* equals = static_cast<const char*>(at);
    const char* nameEnd = equals;
    while (nameEnd != begin && isSpace(nameEnd[-1])) --nameEnd;
    const std::size_t before = static_cast<std::size_t>(nameEnd - begin);
    if (before >= upperName.size() &&
        equalsUpper(std::string_view(nameEnd - upperName.size(), upperName.size()), upperName)) {
      return true;
    }
    p = equals + 1;
  }
  return false;
}

}  // namespace

std::string_view findModernAttribute(std::string_view s, std::string_view upperName, bool* found) {
  if (found != nullptr) *found = false;
  // Without a value anywhere, the attribute's value is empty, whether it is there or not.
  if (found == nullptr && !mayHaveValue(s, upperName)) return {};
  auto is = [](const bool (&set)[256], const char* p) {
    return set[static_cast<unsigned char>(*p)];
  };
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p != end) {
    while (p != end && is(attributeBytes.beforeName, p)) ++p;
    if (p == end) break;
    // A name runs to white space, '/', '=' or '>'; a '=' at its start belongs to it.
    const char* nameStart = p++;
    while (p != end && !is(attributeBytes.endsName, p)) ++p;
    std::string_view name(nameStart, static_cast<std::size_t>(p - nameStart));
    while (p != end && is(attributeBytes.space, p)) ++p;
    std::string_view value;
    if (p != end && *p == '=') {
      ++p;
      while (p != end && is(attributeBytes.space, p)) ++p;
      if (p != end && (*p == '"' || *p == '\'')) {
        char quote = *p++;
        const void* closing = std::memchr(p, quote, static_cast<std::size_t>(end - p));
        const char* close = closing != nullptr ? static_cast<const char*>(closing) : end;
        value = std::string_view(p, static_cast<std::size_t>(close - p));
        p = close != end ? close + 1 : end;
      } else {
        const char* valueStart = p;
        while (p != end && !is(attributeBytes.endsUnquoted, p)) ++p;
        value = std::string_view(valueStart, static_cast<std::size_t>(p - valueStart));
      }
    }
    if (equalsUpper(name, upperName)) {
      if (found != nullptr) *found = true;
      return value;
    }
  }
  return {};
}
