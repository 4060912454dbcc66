#include "format/page_text.h"

#include "base/text_routines.h"

namespace {

// The codes that stand alone and have no width.
bool isWidthlessMarker(char c) {
  return c == kLinkEnd || c == kBracketEscape || c == kHeading1Marker || c == kHeading2Marker;
}

}  // namespace

std::size_t codeLength(std::string_view text, std::size_t i) {
  if (text[i] == kLinkStart) {
    // The separator of an anchor part is always the third byte after the 17: the anchor
    // code's own two characters may include ':' too.
    return (i + 3 < text.size() && text[i + 3] == ':') ? 9 : 6;
  }
  if (text[i] == kAnchorMark) return 3;
  return 0;
}

TextMeasure measureText(std::string_view text, const FontWidths& widths) {
  TextMeasure measure;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Every code is below 18, so most bytes take this one test.
    if (c > static_cast<unsigned char>(kLinkStart)) {
      measure.width += widths[c];
      ++i;
      continue;
    }
    if (c == kLinkStart || c == kAnchorMark) {
      i += codeLength(text, i);
      continue;
    }
    if (!isWidthlessMarker(static_cast<char>(c))) measure.width += widths[c];
    ++i;
  }
  measure.closed = i == text.size();
  return measure;
}

std::int32_t textWidth(std::string_view text, const FontWidths& widths) {
  return measureText(text, widths).width;
}

std::size_t widthFit(std::string_view text, const FontWidths& widths, std::int32_t limit) {
  // Widths only grow as bytes are added, so the longest fitting start ends right before the
  // first visible byte that takes the sum past the limit.
  std::int32_t total = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == kLinkStart || c == kAnchorMark) {
      i += codeLength(text, i);
      continue;
    }
    if (c > static_cast<unsigned char>(kLinkStart) || !isWidthlessMarker(static_cast<char>(c))) {
      total += widths[c];
      if (total > limit) return i;
    }
    ++i;
  }
  return text.size();
}

bool hasOpenLink(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] == kLinkEnd) return false;
    if (text[i - 1] == kLinkStart) return true;
  }
  return false;
}

ShortText<2> anchorCode(std::int16_t number) {
  ShortText<2> code;
  code.append(static_cast<char>(48 + number / 75));
  code.append(static_cast<char>(48 + number % 75));
  return code;
}

CodeText linkCode(PageId pageId, std::int16_t anchorNumber) {
  CodeText code;
  writeLinkCode(pageId, anchorNumber, code);
  return code;
}

void writeLinkCode(PageId pageId, std::int16_t anchorNumber, CodeText& code) {
  if (pageId < 0) {
    // Never given by the page list; written as the number reads, padded all the same.
    code.clear();
    code.append(kLinkStart);
    if (anchorNumber != 0) code.append(anchorCode(anchorNumber).view()).append(':');
    CodeText digits = intToText(pageId);
    for (std::size_t n = digits.size(); n < 5; ++n) code.append('0');
    code.append(digits.view());
    return;
  }
  // A link is formed for every A tag: its bytes are written in place rather than appended one
  // by one, or its digits printed. An Id has at most 5 digits.
  char* p = code.resizeForWrite(anchorNumber != 0 ? 9 : 6);
  *p++ = kLinkStart;
  if (anchorNumber != 0) {
    p[0] = static_cast<char>(48 + anchorNumber / 75);
    p[1] = static_cast<char>(48 + anchorNumber % 75);
    p[2] = ':';
    p += 3;
  }
  int rest = pageId;
  for (int i = 4; i >= 0; --i, rest /= 10) p[i] = static_cast<char>('0' + rest % 10);
}

Text escapeBrackets(std::string_view text) {
  Text escaped;
  for (char c : text) {
    if (c == '[') escaped.append(kBracketEscape);
    escaped.append(c);
  }
  return escaped;
}

Text dropPageCodes(std::string_view text) {
  Text kept;
  for (char c : text) {
    switch (c) {
      case kAnchorMark:
      case kHeading1Marker:
      case kHeading2Marker:
      case kBracketEscape:
      case kLinkEnd:
      case kLinkStart:
        break;
      default:
        kept.append(c);
    }
  }
  return kept;
}
