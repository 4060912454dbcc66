#include "format/tag_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_routines.h"
#include "format/code_blocks.h"
#include "format/page_text.h"
#include "format/sub_headings.h"
#include "format/tag_rows.h"
#include "html/char_refs.h"
#include "html/modern_text.h"
#include "html/plain_modern_text.h"
#include "pages/anchors.h"

namespace {

// What a start tag does. The first ones are the tags that always have an effect; the others
// have one only where a rule of the reading gives it to them.
enum class StartAction : std::uint8_t {
  None,  // no effect: the tag is dropped
  Heading1,
  Heading2,
  Heading3,
  Paragraph,
  Big,
  Table,
  Link,
  Frame,
  Center,
  NumberedList,
  BulletedList,
  ListItem,
  Term,
  LineBreak,
  TableRow,  // as LineBreak; in a table being laid out, a row begins too
  Preformatted,
  Cell,         // TD, TH: their texts stay apart; in a table being laid out, a cell begins
  Button,       // its text stays apart
  Rule,         // HR: ends the block
  Quote,        // BLOCKQUOTE: indented, else a block element
  Block,        // a block element with no other effect (DIV, SECTION, NAV ...)
  Image,        // IMG: its ALT text
  Superscript,  // SUP: the '^' of a power
  Span,         // SPAN: the line number of highlighted code
};

// What an end tag does, the same way.
enum class EndAction : std::uint8_t {
  None,
  EndHeading2,
  EndHeading,
  EndBig,
  EndLink,
  EndList,
  EndPreformatted,
  EndRow,
  EndTable,
  EndCenter,
  EndParagraph,
  EndQuote,
  EndSuperscript,
  EndStyle,
  EndBlock,
  EndSpan,
  EndButton,
};

// A tag name that the conversion knows, with what its start and end tags do: one look-up of
// the name answers every question the conversion asks of a tag.
struct TagRow {
  std::string_view name;
  StartAction start = StartAction::None;
  EndAction end = EndAction::None;
};

// Every tag that has an effect; all others are dropped. LI, DT, DD, BR, FRAME, TD and the
// other void or self-ending elements have no end action.
constexpr TagRow kTags[] = {
    {"H1", StartAction::Heading1, EndAction::EndHeading},
    {"H2", StartAction::Heading2, EndAction::EndHeading2},
    {"H3", StartAction::Heading3, EndAction::EndHeading},
    {"H4", StartAction::Heading3, EndAction::EndHeading},
    {"H5", StartAction::Heading3, EndAction::EndHeading},
    {"H6", StartAction::Heading3, EndAction::EndHeading},
    {"P", StartAction::Paragraph, EndAction::EndParagraph},
    {"BIG", StartAction::Big, EndAction::EndBig},
    {"TABLE", StartAction::Table, EndAction::EndTable},
    {"A", StartAction::Link, EndAction::EndLink},
    {"FRAME", StartAction::Frame},
    {"CENTER", StartAction::Center, EndAction::EndCenter},
    {"OL", StartAction::NumberedList, EndAction::EndList},
    {"UL", StartAction::BulletedList, EndAction::EndList},
    {"DL", StartAction::BulletedList, EndAction::EndList},
    {"LI", StartAction::ListItem},
    {"DT", StartAction::Term},
    {"BR", StartAction::LineBreak},
    {"DD", StartAction::LineBreak},
    {"TR", StartAction::TableRow, EndAction::EndRow},
    {"OPTION", StartAction::LineBreak},
    {"PRE", StartAction::Preformatted, EndAction::EndPreformatted},
    {"TD", StartAction::Cell},
    {"TH", StartAction::Cell},
    {"BUTTON", StartAction::Button, EndAction::EndButton},
    {"HR", StartAction::Rule},
    {"BLOCKQUOTE", StartAction::Quote, EndAction::EndQuote},
    {"IMG", StartAction::Image},
    {"SUP", StartAction::Superscript, EndAction::EndSuperscript},
    {"SPAN", StartAction::Span, EndAction::EndSpan},
    {"STYLE", StartAction::None, EndAction::EndStyle},
    // The elements that a browser shows as blocks of their own and that have no other
    // effect: where block elements end the line, their start and end tags do, so that the
    // text of one DIV never runs into the next.
    {"ADDRESS", StartAction::Block, EndAction::EndBlock},
    {"ARTICLE", StartAction::Block, EndAction::EndBlock},
    {"ASIDE", StartAction::Block, EndAction::EndBlock},
    {"CAPTION", StartAction::Block, EndAction::EndBlock},
    {"DETAILS", StartAction::Block, EndAction::EndBlock},
    {"DIV", StartAction::Block, EndAction::EndBlock},
    {"FIELDSET", StartAction::Block, EndAction::EndBlock},
    {"FIGCAPTION", StartAction::Block, EndAction::EndBlock},
    {"FIGURE", StartAction::Block, EndAction::EndBlock},
    {"FOOTER", StartAction::Block, EndAction::EndBlock},
    {"FORM", StartAction::Block, EndAction::EndBlock},
    {"HEADER", StartAction::Block, EndAction::EndBlock},
    {"HGROUP", StartAction::Block, EndAction::EndBlock},
    {"LEGEND", StartAction::Block, EndAction::EndBlock},
    {"MAIN", StartAction::Block, EndAction::EndBlock},
    {"NAV", StartAction::Block, EndAction::EndBlock},
    {"SECTION", StartAction::Block, EndAction::EndBlock},
    {"SUMMARY", StartAction::Block, EndAction::EndBlock},
};

// The row of a tag the conversion does not know.
constexpr TagRow kUnknownTag{};

// The marker of a bulleted list item by list depth (4 and deeper share the last).
constexpr std::string_view kItemMarkers[] = {"\xFE ", "- ", "+ ", "o "};

// The row of the tag's name, kUnknownTag for a name the conversion does not know.
[[gnu::always_inline]] inline const TagRow& findTag(std::string_view name) {
  const TagRow* row = findTagRow<kTags>(name);
  return row != nullptr ? *row : kUnknownTag;
}

bool hasContext(const Formatter& formatter, char letter) {
  return formatter.contextStack.holds(letter);
}

bool isHeadingLetter(char letter) { return letter == '1' || letter == '2' || letter == '3'; }

// Drops the spaces at the end of the line of preformatted text, as a line end drops those
// before it, where the text is kept as shown and not in a table: a line of them alone would
// be a line of spaces.
void dropLineEndSpaces(Formatter& formatter) {
  if (!formatter.rules.preformattedAsShown || formatter.table.collecting()) return;
  formatter.flushWord();
  while (!formatter.currentLine.empty() && formatter.currentLine.back() == ' ') {
    formatter.currentLine.popBack();
  }
}

// Whether a sub-heading that begins or ends here stays in the list that holds it: where the
// reading keeps it there, a list is open and no table is.
bool subHeadingInList(const Formatter& formatter) {
  return formatter.rules.subHeadingsStayInLists && hasContext(formatter, 'U') &&
         !hasContext(formatter, 'T');
}

Text singleByte(char c) { return Text(std::string_view(&c, 1)); }

// Ends the open link in the pending word. A pending word of 255 bytes has no room for the link
// end, which would be lost and let the link run on into the text after it; its last byte makes
// room: a word that long is cut shorter when its line is written, so that byte would never be
// written anyway.
void appendLinkEnd(Formatter& formatter) {
  // Where text is kept whole, the word goes on lines to make room instead.
  if (!formatter.rules.textKeptWhole && formatter.pendingWord.full()) {
    formatter.pendingWord.popBack();
    formatter.noteWordLost();
  }
  formatter.appendWord(std::string_view(&kLinkEnd, 1));
}

// The first-line prefix of a paragraph or PRE block that begins: the continuation prefix, or
// the first-line prefix where a block that begins before anything visible is on the line
// keeps the item's marker.
std::string_view blockFirstPrefix(const Formatter& formatter) {
  if (formatter.rules.blockKeepsItemMarker && formatter.lineAndWordWidth() == 0) {
    return formatter.firstPrefix.view();
  }
  return formatter.continuationPrefix.view();
}

// The number of a list item in the list's style: 'a' and 'A' count in letters
// (a to z, then aa), 'i' and 'I' in roman numerals up to 3999 (which are all there are; a
// browser counts on in digits), anything else in digits.
Text itemNumber(std::int16_t number, char style) {
  bool upper = style == 'A' || style == 'I';
  std::string text;
  if ((style == 'i' || style == 'I') && number < 4000) {
    static constexpr std::pair<int, std::string_view> kNumerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},   {4, "iv"},  {1, "i"}};
    int rest = number;
    for (const auto& [value, numeral] : kNumerals) {
      for (; rest >= value; rest -= value) text += numeral;
    }
  } else if (style == 'a' || style == 'A') {
    for (int rest = number; rest > 0; rest = (rest - 1) / 26) {
      text.insert(text.begin(), static_cast<char>('a' + (rest - 1) % 26));
    }
  } else {
    char digits[8];  // "-32768" at most
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return Text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  if (upper) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
  }
  return Text(text);
}

// In a table being laid out, an item's marker (a bullet or a number) is a word of the cell:
// the prefixes that show it elsewhere are no part of a cell.
void markItemInTable(Formatter& formatter, std::string_view marker) {
  if (!formatter.table.collecting()) return;
  while (!marker.empty() && marker.back() == ' ') marker.remove_suffix(1);
  if (marker.empty()) return;
  formatter.table.beginItemLine();
  formatter.appendWord(marker);
  formatter.addWhitespace(" ");
}

void startListItem(PageConversion& conversion, bool term) {
  Formatter& formatter = conversion.formatter;
  const ListSpacing spacing = formatter.rules.listSpacing;
  const std::int16_t depth = formatter.listDepth;
  Text indent = formatter.listIndent();
  Text continuation = indent;
  continuation.append("  ");
  if (term) {
    formatter.startBlock(indent, continuation,
                         itemBeginsWithGap(spacing, ListItemKind::term, depth));
    return;
  }
  std::int16_t* counter = formatter.listCounter(formatter.listDepth);
  if (counter != nullptr && *counter >= 0) {
    *counter = static_cast<std::int16_t>(*counter + 1);
    Text first = indent;
    char style = formatter.rules.listsCountAsTypeSays &&
                         formatter.listDepth <= Formatter::countedListDepths
                     ? conversion.listStyles[static_cast<std::size_t>(formatter.listDepth - 1)]
                     : '1';
    Text number = itemNumber(*counter, style);
    first.append(number.view()).append(". ");
    formatter.startBlock(first, continuation,
                         itemBeginsWithGap(spacing, ListItemKind::numbered, depth));
    number.append('.');
    markItemInTable(formatter, number);
    return;
  }
  std::size_t level = formatter.listDepth < 4 ? static_cast<std::size_t>(formatter.listDepth) : 4;
  Text first = indent;
  first.append(kItemMarkers[level - 1]);
  formatter.startBlock(first, continuation,
                       itemBeginsWithGap(spacing, ListItemKind::bulleted, depth));
  markItemInTable(formatter, kItemMarkers[level - 1]);
}

void openList(Formatter& formatter, std::int16_t counterStart) {
  std::int16_t depth = static_cast<std::int16_t>(formatter.listDepth + 1);
  if (listBeginsWithGap(formatter.rules.listSpacing, depth)) {
    formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, true);
  }
  formatter.listDepth = depth;
  pushContext(formatter, 'U');
  if (std::int16_t* counter = formatter.listCounter(formatter.listDepth)) *counter = counterStart;
}

// Whether a CLASS attribute's value names the class (one of its words).
bool hasClass(std::string_view classes, std::string_view name) {
  std::size_t start = 0;
  while (start < classes.size()) {
    std::size_t end = classes.find_first_of(" \t\n\r\f", start);
    if (end == std::string_view::npos) end = classes.size();
    if (classes.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

// Notes whether the list just opened (at the formatter's list depth) is compact: a list of
// class "simple", or any list inside one.
void noteCompactList(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  if (!conversion.formatter.rules.simpleListsCompact) return;
  const std::int16_t depth = conversion.formatter.listDepth;
  // A compact list at this depth or deeper has ended, since a list opens at its depth again.
  if (conversion.compactListDepth >= depth) conversion.compactListDepth = 0;
  if (conversion.compactListDepth == 0 &&
      hasClass(findModernAttribute(tokenizer.tokenAttributes(), "CLASS"), "simple")) {
    conversion.compactListDepth = depth;
  }
}

// Whether a paragraph here is inside a compact list, and so begins and ends without an empty
// line.
bool inCompactList(PageConversion& conversion) {
  if (conversion.compactListDepth == 0) return false;
  if (conversion.formatter.listDepth < conversion.compactListDepth) {
    conversion.compactListDepth = 0;
    return false;
  }
  return true;
}

// A numbered list. Where lists count as their TYPE and START say, TYPE gives the style of its
// numbers (1, a, A, i or I) and START the first number (1 to 32000; any other is 1).
void openNumberedList(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  if (!formatter.rules.listsCountAsTypeSays) {
    openList(formatter, 0);
    return;
  }
  Text start = tokenizer.getAttribute("START");
  std::int32_t first = 0;
  for (char c : start.view()) {
    if (c < '0' || c > '9' || first > 32000) {
      first = 0;
      break;
    }
    first = first * 10 + (c - '0');
  }
  if (first < 1 || first > 32000) first = 1;
  openList(formatter, static_cast<std::int16_t>(first - 1));
  Text typeText = tokenizer.getAttribute("TYPE");
  std::string_view type = typeText.view();
  char style = type.size() == 1 && std::string_view("aAiI").find(type[0]) != std::string_view::npos
                   ? type[0]
                   : '1';
  // A browser's style goes before TYPE: the list's own STYLE, then the page's style sheets.
  std::string_view attributes = tokenizer.tokenAttributes();
  if (char styled = conversion.styleSheet.numbersFor(findModernAttribute(attributes, "STYLE"),
                                                     findModernAttribute(attributes, "CLASS"),
                                                     findModernAttribute(attributes, "ID"))) {
    style = styled;
  }
  if (formatter.listDepth >= 1 && formatter.listDepth <= Formatter::countedListDepths) {
    conversion.listStyles[static_cast<std::size_t>(formatter.listDepth - 1)] = style;
  }
}

// BIG acts only at the start of a line: it begins a level-3 heading outside any context and
// promotes a heading by one level (a level-1 heading stays one). With another context open it
// clears the line's prefixes, so a list item's marker is not written.
void startBig(Formatter& formatter) {
  if (formatter.lineAndWordWidth() != 0) return;
  ContextStack& stack = formatter.contextStack;
  if (stack.empty()) {
    stack = "3";
  } else if (stack == "3") {
    stack = "2";
  } else if (stack == "2") {
    stack = "1";
  }
  char top = stack.top();
  formatter.startHeading(isHeadingLetter(top) ? static_cast<std::int16_t>(top - '0') : 0);
}

// Writes the mark of the named anchor (defining it) into the pending word, in front of the
// text that follows.
void markAnchor(PageConversion& conversion, std::string_view name, AnchorNames names) {
  if (name.empty() || !conversion.namedAnchors) return;
  std::int16_t number = anchorNumber(conversion.page, name, AnchorMark::Defined, names);
  // A name beyond the page's last anchor number has no code to mark it with.
  if (number != 0) {
    const ShortText<2> code = anchorCode(number);
    const char mark[] = {kAnchorMark, code[0], code[1]};
    Formatter& formatter = conversion.formatter;
    // A mark needs no measuring.
    if (sizeof mark <= formatter.pendingWord.room()) {
      formatter.pendingWord.appendCode(std::string_view(mark, sizeof mark));
    } else {
      formatter.appendWord(std::string_view(mark, sizeof mark));
    }
  }
}

// An attribute value as page text (Tarvo's characters, no codes of page text).
Text attributeText(const HtmlTokenizer& tokenizer, const ReadingRules& rules,
                   std::string_view name) {
  if (!rules.html5Characters) return dropPageCodes(decodeText(tokenizer.getAttribute(name)));
  std::string decoded;
  appendModernText(tokenizer.getAttribute(name), tokenizer.encoding(), TextContext::attribute,
                   decoded);
  return dropPageCodes(decoded);
}

// The same, as long as the value is: decoded into Tarvo's character set, codes of page text
// still in it (the formatter drops them as it takes the text).
std::string longAttributeText(const HtmlTokenizer& tokenizer, const ReadingRules& rules,
                              std::string_view name) {
  if (!rules.html5Characters) return decodeText(tokenizer.getAttribute(name)).str();
  std::string decoded;
  appendModernText(findModernAttribute(tokenizer.tokenAttributes(), name),
                   tokenizer.encoding(), TextContext::attribute, decoded);
  return decoded;
}

// An HTML5 page's attribute value as UTF-8, as names on disk and anchor names are compared.
// (Most tags give no such attribute a value, which their '=' settle without reading the pairs.)
std::string modernAttributeUtf8(const HtmlTokenizer& tokenizer, std::string_view name) {
  std::string decoded;
  if (!tokenizer.mayHaveValue(name)) return decoded;
  appendModernTextUtf8(tokenizer.getAttribute(name), tokenizer.encoding(), TextContext::attribute,
                       decoded);
  return decoded;
}

// An anchor name as an attribute's value gives it: decoded into UTF-8 where characters are read
// as HTML5 reads them, else its bytes as they stand. That is the value itself where its bytes
// stand for themselves (most names), else the name decoded into storage.
std::string_view anchorNameOfValue(const HtmlTokenizer& tokenizer, const ReadingRules& rules,
                                   const Text& value, std::string& storage) {
  if (!rules.html5Characters || isPlainModernText(value.view())) return value.view();
  storage.clear();
  appendModernTextUtf8(value, tokenizer.encoding(), TextContext::attribute, storage);
  return storage;
}

// Where a link of the page leads: the href with its references decoded first (%XX, the query
// and the rest are resolveHref's); in a classic page only those of ASCII characters.
LinkTarget resolvePageLink(const HtmlTokenizer& tokenizer, PageConversion& conversion,
                           std::string_view attribute) {
  const ReadingRules& rules = conversion.formatter.rules;
  if (!rules.hrefsDecoded) {
    Text written = tokenizer.getAttribute(attribute);
    return resolveHref(hrefReferencesDecoded(written), written, HrefReading::classic,
                       conversion.page, conversion.pages, conversion.namedAnchors);
  }
  // An href of bytes that stand for themselves is read as written, without a copy.
  Text storage;
  const std::string_view written = tokenizer.attributeView(attribute, storage);
  std::string href;
  std::string_view rest = written;
  if (!isPlainModernText(rest)) {
    appendModernTextUtf8(written, tokenizer.encoding(), TextContext::attribute, href);
    rest = href;
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return resolveHref(rest, written, HrefReading::modern, conversion.page, conversion.pages,
                     conversion.namedAnchors);
}

// id is the tag's ID, as convertStartTag read it.
void startLink(const HtmlTokenizer& tokenizer, PageConversion& conversion, const Text& id) {
  Formatter& formatter = conversion.formatter;
  // Links do not nest: an open one ends here (a frame's link, which has no context, ends when
  // the new link opens).
  if (hasContext(formatter, 'A')) closeUntil(formatter, 'A');
  // A link right after an image's text is parted from it, as the image's own text would be.
  if (conversion.afterImageText && !formatter.preformatted()) formatter.addWhitespace(" ");
  conversion.afterImageText = false;
  const ReadingRules& rules = formatter.rules;
  if (rules.idsAreAnchors) {
    const Text nameValue = tokenizer.mayHaveValue("NAME") ? tokenizer.getAttribute("NAME") : Text();
    // Most links have neither. An id and a name of the same text are one anchor.
    if (!id.empty() || !nameValue.empty()) {
      std::string idStorage;
      std::string nameStorage;
      std::string_view idName = anchorNameOfValue(tokenizer, rules, id, idStorage);
      std::string_view name = anchorNameOfValue(tokenizer, rules, nameValue, nameStorage);
      markAnchor(conversion, idName, rules.anchorNames);
      if (name != idName) markAnchor(conversion, name, rules.anchorNames);
    }
  } else {
    std::string storage;
    markAnchor(conversion,
               anchorNameOfValue(tokenizer, rules, tokenizer.getAttribute("NAME"), storage),
               rules.anchorNames);
  }
  LinkTarget target = resolvePageLink(tokenizer, conversion, "HREF");
  if (target.pageId != 0) {
    formatter.openLink(target.pageId, target.anchorNumber);
    pushContext(formatter, 'A');
  }
}

// A frame becomes an entry of its own: "- ", a link, "Frame" and the frame's name. The link
// stays open until the entry's line is written, which then ends it.
void startFrame(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  LinkTarget target = resolvePageLink(tokenizer, conversion, "SRC");
  if (target.pageId == 0) return;
  formatter.startBlock("- ", "  ", true);
  formatter.openLink(target.pageId, target.anchorNumber);
  formatter.appendWord("Frame");
  Text name = attributeText(tokenizer, formatter.rules, "NAME");
  if (!name.empty()) {
    formatter.addWhitespace(" ");
    formatter.addText(name);
  }
}

void convertStartAction(const HtmlTokenizer& tokenizer, PageConversion& conversion,
                        StartAction action, const Text& id);

// A block element's edge. The line ends there, without an empty line, when text or
// an element that does not begin a block of its own follows (breakAtBlockEdge); an element
// that does (a paragraph, a heading, a list item) ends the line itself, with the empty line it
// always has. A heading stays on one line: there the edge only separates words; so it does
// in a table, unless the table is laid out as rows, where it begins a line of the cell.
void markBlockEdge(PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  // In preformatted text kept as shown (a DIV of Sphinx's highlighted code around a
  // function), the edge ends a line that shows text, and keeps the spaces of the one after it.
  if (formatter.rules.preformattedAsShown && formatter.preformatted()) {
    conversion.lineEndDue = conversion.lineEndDue || formatter.lineShowsText();
    return;
  }
  if (hasContext(formatter, '1') || hasContext(formatter, '2') || hasContext(formatter, '3') ||
      hasContext(formatter, 'T')) {
    formatter.addWhitespace(" ");
    if (!hasContext(formatter, '1') && !hasContext(formatter, '2') &&
        !hasContext(formatter, '3')) {
      formatter.table.breakCellLine(formatter.listDepth);
    }
    return;
  }
  conversion.blockEdge = true;
}

// Ends the line at the block edge met before; a block that begins before anything visible
// keeps the line's first prefix (a list item's marker).
void breakAtBlockEdge(PageConversion& conversion) {
  if (!conversion.blockEdge) return;
  conversion.blockEdge = false;
  Formatter& formatter = conversion.formatter;
  formatter.startBlock(blockFirstPrefix(formatter), formatter.continuationPrefix, false);
}

// Whether the start tag begins a block (and so ends the line) itself.
bool beginsOwnBlock(StartAction action) {
  switch (action) {
    case StartAction::Heading1:
    case StartAction::Heading2:
    case StartAction::Heading3:
    case StartAction::Paragraph:
    case StartAction::Center:
    case StartAction::ListItem:
    case StartAction::Term:
    case StartAction::LineBreak:
    case StartAction::TableRow:
    case StartAction::Preformatted:
    case StartAction::Rule:
      return true;
    default:
      return false;
  }
}

// Whether the last visible character of the word is an ASCII letter or digit.
bool endsWithLetterOrDigit(std::string_view word) {
  char last = 0;
  for (std::size_t i = 0; i < word.size(); i += pageTextUnit(word, i)) {
    char c = word[i];
    if (pageTextUnit(word, i) == 1 && c != kLinkEnd && c != kHeading1Marker &&
        c != kHeading2Marker) {
      last = c;
    }
  }
  return (last >= '0' && last <= '9') || (last >= 'a' && last <= 'z') ||
         (last >= 'A' && last <= 'Z');
}

// The prefix of the lines that follow, with the indent of one quote more or less: the quote
// indent stands in front of a list's indent.
Text quotedPrefix(std::string_view prefix, bool more) {
  Text shifted;
  // The marker of a heading or a centred line stands first on its line: a quote inside one
  // leaves its lines as they are.
  const bool marked =
      !prefix.empty() && (prefix.front() == kHeading1Marker || prefix.front() == kHeading2Marker);
  if (more && marked) {
    shifted.assign(prefix);
  } else if (more) {
    shifted.append("  ").append(prefix);
  } else {
    shifted.assign(prefix.starts_with("  ") ? prefix.substr(2) : prefix);
  }
  return shifted;
}

// A quote begins: the line ends, and the lines after it are indented two spaces more (a list
// item's marker that waits for its text stays in front of them).
void startQuote(PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  conversion.blockEdge = false;
  Text continuation = quotedPrefix(formatter.continuationPrefix.view(), true);
  Text first = formatter.lineAndWordWidth() == 0 &&
                       formatter.firstPrefix.view() != formatter.continuationPrefix.view()
                   ? Text(formatter.firstPrefix.view())
                   : continuation;
  formatter.startBlock(first, continuation, false);
  formatter.quoteDepth = static_cast<std::int16_t>(formatter.quoteDepth + 1);
}

// A quote ends: the line ends, and the indent of the quote goes.
void endQuote(PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  if (formatter.quoteDepth == 0) {
    markBlockEdge(conversion);
    return;
  }
  conversion.blockEdge = false;
  formatter.quoteDepth = static_cast<std::int16_t>(formatter.quoteDepth - 1);
  Text continuation = quotedPrefix(formatter.continuationPrefix.view(), false);
  formatter.startBlock(continuation, continuation, false);
}

// A row or a cell of the table being laid out begins; the word before it belongs to the cell
// before.
void noteTableCell(const HtmlTokenizer& tokenizer, Formatter& formatter, StartAction action) {
  if (action == StartAction::TableRow) {
    formatter.flushWord();
    formatter.table.beginRow();
  } else if (action == StartAction::Cell) {
    formatter.flushWord();
    Text span = tokenizer.getAttribute("COLSPAN");
    bool spanning = !span.empty() && span.view() != "1";
    formatter.table.beginCell(tokenizer.tokenView() == "TH", spanning);
  }
}

void convertStartTag(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  const ReadingRules& rules = formatter.rules;
  // The tag's row is looked up once, and so is its id (most tags have none).
  const StartAction action = findTag(tokenizer.tokenView()).start;
  const Text id = (rules.idsAreAnchors || rules.blockElementsEndLine) &&
                          tokenizer.mayHaveValue("ID")
                      ? tokenizer.getAttribute("ID")
                      : Text();
  const bool hasId = !id.empty();
  if (rules.blockElementsEndLine) {
    if (beginsOwnBlock(action)) {
      conversion.blockEdge = false;
    } else if (action == StartAction::Link || action == StartAction::Image ||
               action == StartAction::Frame ||
               (hasId && action != StartAction::Block && action != StartAction::Quote)) {
      // What it writes (a link, the image's text, an anchor) belongs to the next line. Any
      // other tag (a list, a table, SPAN, a block element) leaves the edge to what follows it.
      breakAtBlockEdge(conversion);
    }
  }
  if (formatter.table.collecting()) noteTableCell(tokenizer, formatter, action);
  convertStartAction(tokenizer, conversion, action, id);
  // An id on any element is a named anchor at that place (A marks its own, before its link).
  if (rules.idsAreAnchors && hasId && action != StartAction::Link) {
    std::string storage;
    markAnchor(conversion, anchorNameOfValue(tokenizer, rules, id, storage), rules.anchorNames);
  }
  if (rules.preformattedAsShown && action == StartAction::Preformatted) {
    conversion.preformattedStart = true;
  }
  // The line number that highlighted code puts in front of each line of it stays apart
  // from the code, as a browser sets it apart with a margin. (The class's value lies in the
  // tag's text as written: most spans are settled by a look for its name there.)
  if (rules.codeSetApart && action == StartAction::Span && formatter.preformatted() &&
      tokenizer.tokenAttributes().find("linenos") != std::string_view::npos &&
      hasClass(tokenizer.getAttribute("CLASS"), "linenos")) {
    conversion.lineNumberOpen = true;
  }
}

// What the start tag itself does, by its action (id is the tag's ID, read once).
void convertStartAction(const HtmlTokenizer& tokenizer, PageConversion& conversion,
                        StartAction action, const Text& id) {
  Formatter& formatter = conversion.formatter;
  const ReadingRules& rules = formatter.rules;
  switch (action) {
    case StartAction::None:
    case StartAction::Span:
      break;
    case StartAction::Heading1:
    case StartAction::Heading2:
    case StartAction::Heading3: {
      char letter = action == StartAction::Heading1   ? '1'
                    : action == StartAction::Heading2 ? '2'
                                                      : '3';
      if (letter == '3' && subHeadingInList(formatter)) {
        // What is open inside the list's item ends (a link, a heading), the list does not.
        while (formatter.contextStack.top() != 'U') closeContext(formatter);
        formatter.startSubHeading(blockFirstPrefix(formatter), formatter.continuationPrefix);
      } else {
        closeUntil(formatter, 0);
        formatter.startHeading(static_cast<std::int16_t>(letter - '0'));
      }
      pushContext(formatter, letter);
      if (letter == '3' && rules.subHeadingsUnderlined) {
        std::string_view tag = tokenizer.tokenView();
        formatter.headingRule = subHeadingRule(static_cast<std::int16_t>(tag[1] - '0'));
        formatter.widestLine = 0;
      }
      break;
    }
    case StartAction::Paragraph:
      formatter.startBlock(blockFirstPrefix(formatter), formatter.continuationPrefix,
                           !inCompactList(conversion));
      break;
    case StartAction::Big:
      startBig(formatter);
      break;
    case StartAction::Table:
      if (rules.tableLayout) {
        // A table is a block of its own (an empty line parts it from the text after it); one
        // inside a cell begins a line of the cell.
        formatter.startBlock(blockFirstPrefix(formatter), formatter.continuationPrefix, false);
        formatter.table.beginTable(formatter);
      }
      pushContext(formatter, 'T');
      break;
    case StartAction::Link:
      startLink(tokenizer, conversion, id);
      break;
    case StartAction::Frame:
      startFrame(tokenizer, conversion);
      break;
    case StartAction::Center:
      if (!hasContext(formatter, 'T')) {
        closeUntil(formatter, 0);
        formatter.startBlock(singleByte(kHeading2Marker), singleByte(kHeading2Marker), true);
      } else if (formatter.table.collecting()) {
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, false);
      }
      break;
    case StartAction::NumberedList:
      openNumberedList(tokenizer, conversion);
      noteCompactList(tokenizer, conversion);
      break;
    case StartAction::BulletedList:
      openList(formatter, -1);
      noteCompactList(tokenizer, conversion);
      break;
    case StartAction::ListItem:
    case StartAction::Term:
      if (formatter.listDepth >= 1) startListItem(conversion, action == StartAction::Term);
      break;
    case StartAction::LineBreak:
    case StartAction::TableRow:
      // A level-1 or level-2 heading stays on one line: its parts are joined by " - ".
      if (hasContext(formatter, '2') || hasContext(formatter, '1')) {
        formatter.addWhitespace(" ");
        formatter.appendWord("-");
        formatter.addWhitespace(" ");
      } else if (rules.preformattedAsShown && formatter.preformatted()) {
        // In preformatted text kept as shown a BR is a line end: a BR after a line end gives
        // an empty line, and the spaces before it go with it.
        dropLineEndSpaces(formatter);
        formatter.addWhitespace("\n");
      } else {
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, false);
      }
      break;
    case StartAction::Preformatted:
      if (rules.codeSetApart) {
        startCodeBlock(formatter, blockFirstPrefix(formatter), formatter.continuationPrefix);
      } else {
        formatter.startBlock(blockFirstPrefix(formatter), formatter.continuationPrefix, false);
      }
      pushContext(formatter, 'P');
      formatter.table.beginPreformatted();
      break;
    // The tags that have a meaning only where a rule of the reading gives them one.
    case StartAction::Cell:
    case StartAction::Button:
      if (rules.cellsStayApart) formatter.addWhitespace(" ");
      break;
    case StartAction::Rule:
      if (rules.ruleEndsBlock) {
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, true);
      }
      break;
    case StartAction::Quote:
      // A quote that is not indented is a block element like any other.
      if (rules.quotesIndented) {
        startQuote(conversion);
      } else if (rules.blockElementsEndLine) {
        markBlockEdge(conversion);
      }
      break;
    case StartAction::Block:
      if (rules.blockElementsEndLine) markBlockEdge(conversion);
      break;
    case StartAction::Image:
      if (rules.imagesGiveAltText) {
        // The alternative text stands for the image, so that an image link has a text: all of
        // it, however long. The texts of two images side by side stay apart.
        std::string alt = longAttributeText(tokenizer, rules, "ALT");
        if (alt.find_first_not_of(" \t\r\n\f") != std::string::npos) {
          if (conversion.afterImageText && !formatter.preformatted()) {
            formatter.addWhitespace(" ");
          }
          formatter.addDecodedWords(alt);
          conversion.afterImageText = true;
        }
      }
      break;
    case StartAction::Superscript:
      if (rules.superscriptsMarked) {
        // 2<sup>32</sup> is a power: 2^32, not 232.
        conversion.superscriptMarkEnd = 0;
        if (endsWithLetterOrDigit(formatter.pendingWord)) {
          formatter.appendWord("^");
          conversion.superscriptMarkEnd = formatter.pendingWord.size();
        }
      }
      break;
  }
}

void convertEndTag(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  const ReadingRules& rules = formatter.rules;
  switch (findTag(tokenizer.tokenView()).end) {
    case EndAction::None:
      break;
    case EndAction::EndHeading2:
      closeUntil(formatter, '2');
      formatter.startBlock(formatter.quoteIndent(), formatter.quoteIndent(), true);
      break;
    case EndAction::EndHeading:
      if (hasContext(formatter, '3') && subHeadingInList(formatter)) {
        closeUntil(formatter, '3');
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, true);
        break;
      }
      closeUntil(formatter, 0);
      formatter.startBlock(formatter.quoteIndent(), formatter.quoteIndent(), true);
      break;
    case EndAction::EndBig: {
      const ContextStack& stack = formatter.contextStack;
      if (!stack.empty() && isHeadingLetter(stack.bottom())) closeUntil(formatter, 0);
      formatter.startBlock(Text(), Text(), true);
      break;
    }
    case EndAction::EndLink:
      if (hasContext(formatter, 'A')) closeUntil(formatter, 'A');
      break;
    case EndAction::EndList:
      closeUntil(formatter, 'U');
      break;
    case EndAction::EndPreformatted:
      conversion.lineEndDue = false;  // the block's end ends its line
      closeUntil(formatter, 'P');
      if (rules.gapAfterBlocks) formatter.blockGap();
      break;
    case EndAction::EndRow:
      formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, false);
      break;
    case EndAction::EndTable:
      closeUntil(formatter, 'T');
      // A table inside another one ends with its row.
      if (rules.gapAfterBlocks && !hasContext(formatter, 'T')) {
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, true);
      }
      break;
    case EndAction::EndCenter:
      if (!hasContext(formatter, 'T')) {
        formatter.startBlock(Text(), Text(), true);
      } else if (formatter.table.collecting()) {
        formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix, false);
      }
      break;
    case EndAction::EndParagraph:
      formatter.startBlock(formatter.continuationPrefix, formatter.continuationPrefix,
                           !inCompactList(conversion));
      break;
    // The tags that have a meaning only where a rule of the reading gives them one.
    case EndAction::EndQuote:
      if (rules.quotesIndented) {
        endQuote(conversion);
      } else if (rules.blockElementsEndLine) {
        markBlockEdge(conversion);
      }
      break;
    case EndAction::EndSuperscript:
      if (rules.superscriptsMarked) {
        // A superscript that showed nothing is no power: its mark goes.
        if (conversion.superscriptMarkEnd != 0 &&
            formatter.pendingWord.size() == conversion.superscriptMarkEnd &&
            formatter.pendingWord.endsWith("^")) {
          formatter.pendingWord.truncate(conversion.superscriptMarkEnd - 1);
        }
        conversion.superscriptMarkEnd = 0;
      }
      break;
    case EndAction::EndStyle:
      if (rules.listsCountAsTypeSays) conversion.styleSheet.addStyleElement(tokenizer.rawText());
      break;
    case EndAction::EndBlock:
      if (rules.blockElementsEndLine) markBlockEdge(conversion);
      break;
    case EndAction::EndSpan:
      if (conversion.lineNumberOpen) {
        conversion.lineNumberOpen = false;
        formatter.addWhitespace(" ");
      }
      break;
    case EndAction::EndButton:
      // A button's text is no part of the word after it.
      if (rules.cellsStayApart) formatter.addWhitespace(" ");
      break;
  }
}

}  // namespace

void markTagAnchors(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  std::string id = modernAttributeUtf8(tokenizer, "ID");
  markAnchor(conversion, id, AnchorNames::whole);
  if (tokenizer.tokenView() == "A") {
    std::string name = modernAttributeUtf8(tokenizer, "NAME");
    if (name != id) markAnchor(conversion, name, AnchorNames::whole);
  }
  // The marks wait in the pending word for the kept text; a long run of them waits for the
  // lines of that text before it could fill the word (one line has no room for them all).
  constexpr std::size_t kLongestRunOfMarks = 200;
  Formatter& formatter = conversion.formatter;
  if (formatter.pendingWord.size() > kLongestRunOfMarks) formatter.holdAnchorMarks();
}

namespace {

// Drops the code of the link just closed when nothing visible followed it, and says so.
bool dropEmptyLink(Formatter& formatter) {
  std::string_view code = formatter.openLinkCode.view();
  if (code.empty()) return false;
  if (formatter.pendingWord.endsWith(code)) {
    formatter.pendingWord.truncate(formatter.pendingWord.size() - code.size());
    return true;
  }
  if (!formatter.pendingWord.empty() || !formatter.currentLine.endsWith(code)) return false;
  formatter.currentLine.truncate(formatter.currentLine.size() - code.size());
  // The space that parted the code from the words before it parts nothing now.
  if (!formatter.preformatted() && !formatter.currentLine.empty() &&
      formatter.currentLine.back() == ' ') {
    formatter.currentLine.popBack();
  }
  return true;
}

}  // namespace

void pushContext(Formatter& formatter, char letter) { formatter.contextStack.push(letter); }

void closeContext(Formatter& formatter) {
  ContextStack& stack = formatter.contextStack;
  if (stack.empty()) return;
  switch (stack.top()) {
    case '1':
    case '3':
      formatter.flushWord();
      formatter.breakLine();
      if (formatter.headingRule != 0) writeHeadingRule(formatter, formatter.headingRule);
      formatter.headingRule = 0;
      formatter.blockGap();
      break;
    case '2':
      formatter.addWhitespace(" ");
      formatter.appendWord(">>>");
      formatter.flushWord();
      formatter.breakLine();
      formatter.headingRule = 0;
      formatter.blockGap();
      break;
    case 'A':
      // A link without visible text would be a link nobody can choose: its code goes.
      if (formatter.rules.emptyLinksDropped && dropEmptyLink(formatter)) break;
      // The white space before the end stands after the link.
      if (!formatter.preformatted() && formatter.endLinkAfterPlacedWord()) break;
      appendLinkEnd(formatter);
      // Where text glued to the link's end stays glued, the link stays in the pending word and
      // wraps with what follows it.
      if (!formatter.rules.linkEndGluedToText) formatter.flushWord();
      break;
    case 'P':
      formatter.flushWord();
      // The spaces in front of the end tag end no line of their own.
      dropLineEndSpaces(formatter);
      formatter.breakLine();
      if (formatter.rules.codeSetApart) endCodeBlock(formatter);
      formatter.table.endPreformatted();
      break;
    case 'U':
      formatter.flushWord();
      formatter.breakLine();
      if (listEndsWithGap(formatter.rules.listSpacing, formatter.listDepth)) formatter.blockGap();
      // The enclosing list's items continue: the indent of the closed list's depth.
      formatter.continuationPrefix = formatter.listIndent();
      formatter.firstPrefix = formatter.continuationPrefix;
      formatter.listDepth = static_cast<std::int16_t>(formatter.listDepth - 1);
      break;
    case 'T':
      // A table laid out as rows is written when it ends; else closing it writes nothing.
      formatter.table.endTable(formatter);
      break;
    default:
      break;
  }
  stack.pop();
}

void closeUntil(Formatter& formatter, char letter) {
  ContextStack& stack = formatter.contextStack;
  while (!stack.empty() && stack.top() != letter) closeContext(formatter);
  closeContext(formatter);
}

namespace {

// A text token and a white space token. They are kept out of convertToken, so that a tag's
// way through it passes no saving of what they need.
[[gnu::noinline]] void convertText(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  Formatter& formatter = conversion.formatter;
  conversion.afterImageText = false;
  conversion.superscriptMarkEnd = 0;
  if (conversion.lineEndDue) {
    conversion.lineEndDue = false;
    if (formatter.preformatted()) formatter.addWhitespace("\n");
  }
  // Text after a block's edge begins the next line (neither is met in a classic page).
  breakAtBlockEdge(conversion);
  if (formatter.rules.html5Characters) {
    formatter.appendModernHtmlText(tokenizer.tokenView());
  } else {
    formatter.appendHtmlText(tokenizer.tokenView());
  }
  if (tokenizer.tokenCut()) formatter.noteWordLost();
}

[[gnu::noinline]] void convertSpace(const HtmlTokenizer& tokenizer, PageConversion& conversion,
                                    bool preformattedStart) {
  Formatter& formatter = conversion.formatter;
  conversion.afterImageText = false;
  conversion.superscriptMarkEnd = 0;
  std::string_view whitespace = tokenizer.tokenView();
  // A line end right after a PRE start tag is no line of the text (preformattedStart is
  // set only where preformatted text is read as shown).
  if (preformattedStart) {
    if (whitespace.starts_with("\r\n")) {
      whitespace.remove_prefix(2);
    } else if (whitespace.starts_with("\n") || whitespace.starts_with("\r")) {
      whitespace.remove_prefix(1);
    }
    if (whitespace.empty()) return;
  }
  if (conversion.lineEndDue) {
    conversion.lineEndDue = false;
    // A line end right after the edge is the line's end; anything else comes after one.
    if (formatter.preformatted() && !whitespace.starts_with("\n") &&
        !whitespace.starts_with("\r")) {
      formatter.addWhitespace("\n");
    }
  }
  formatter.addWhitespace(whitespace);
  if (tokenizer.tokenCut() && formatter.preformatted()) formatter.noteWordLost();
}

}  // namespace

void convertToken(const HtmlTokenizer& tokenizer, PageConversion& conversion) {
  const bool preformattedStart = conversion.preformattedStart;
  conversion.preformattedStart = false;
  switch (tokenizer.tokenKind()) {
    case TokenText:
      convertText(tokenizer, conversion);
      break;
    case TokenSpace:
      convertSpace(tokenizer, conversion, preformattedStart);
      break;
    case TokenStartTag:
      convertStartTag(tokenizer, conversion);
      break;
    case TokenEndTag:
      convertEndTag(tokenizer, conversion);
      break;
    case TokenEnd:
      break;
  }
}

void convertBufferedText(HtmlTokenizer& tokenizer, PageConversion& conversion) {
  const std::string_view bytes = tokenizer.bufferedBytes();
  if (bytes.empty()) return;
  Formatter& formatter = conversion.formatter;
  // A table being collected takes its words one by one.
  if (formatter.table.collecting()) return;
  // The first text after a block's edge ends the line first: that text takes the way of its
  // token.
  if (conversion.blockEdge) return;
  // The line end right after a PRE start tag and text after a line end that is due take the
  // way of their tokens.
  bool preformatted = formatter.preformatted();
  if (preformatted && (conversion.preformattedStart || conversion.lineEndDue)) return;
  std::size_t taken =
      preformatted ? formatter.addPreformattedText(bytes) : formatter.addFlowingText(bytes);
  if (taken > 0) {
    conversion.afterImageText = false;
    conversion.superscriptMarkEnd = 0;
    // Outside preformatted text (a heading inside PRE) a token ends the line end that is due
    // without writing it.
    conversion.lineEndDue = false;
  }
  tokenizer.skipBufferedBytes(taken);
}
