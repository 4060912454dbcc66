// Page text: Tarvo's help page format, and the small operations on its bytes.
//
// A page is a run of lines, each ended by LF alone and at most 255 bytes long with it. Six
// byte values are codes of their own: 1 (anchor mark, followed by a two-character anchor
// code), 2 (level-1 heading marker), 3 (level-2 heading and centring marker), 11 (bracket
// escape in front of '['), 16 (link end) and 17 (link start, followed by the link code body:
// 5 bytes, or 8 when the third byte after the 17 is ':'). Codes and the bytes that belong to
// them have no width; every other byte is as wide as the font says. A line is at most 555
// pixels wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/short_text.h"
#include "res/font_widths.h"
#include "pages/page_list.h"

inline constexpr char kAnchorMark = 1;
inline constexpr char kHeading1Marker = 2;
inline constexpr char kHeading2Marker = 3;
inline constexpr char kBracketEscape = 11;
inline constexpr char kLinkEnd = 16;
inline constexpr char kLinkStart = 17;

// The page width in pixels.
inline constexpr std::int32_t kPageWidth = 555;

// The longest line in bytes, its LF included.
inline constexpr std::size_t kLineLengthLimit = 255;

// The largest page Tarvo shows, in bytes, and the largest that Tarvo 1.0.2.3 and before show.
inline constexpr std::int32_t kPageSizeLimit = 65000;
inline constexpr std::int32_t kOldPageSizeLimit = 32000;

// The number of bytes a code starting at position i of the text takes, itself included, or 0
// when the byte there starts no code that carries bytes of its own (1 or 17). The length is
// what the code claims, even when the text ends before it.
std::size_t codeLength(std::string_view text, std::size_t i);

// The display width of the text in pixels: the sum of the widths of its bytes, where codes
// and the bytes they carry count 0 (bytes a code claims are skipped even past the end). The
// sum is 32-bit, so a wide font never makes it wrap.
std::int32_t textWidth(std::string_view text, const FontWidths& widths);

// The width of a text (as textWidth gives it) and whether the text is closed: no code in it
// claims bytes beyond its end. The width of a closed text followed by any other text is the
// sum of the two widths, so a line that grows a word at a time can be measured a word at a
// time.
struct TextMeasure {
  std::int32_t width = 0;
  bool closed = true;
};
TextMeasure measureText(std::string_view text, const FontWidths& widths);

// The length of the longest start of the text whose width is at most the limit (the whole
// text when it is not wider). The cut never falls inside the bytes of a code.
std::size_t widthFit(std::string_view text, const FontWidths& widths, std::int32_t limit);

// True when the text holds an open link: read from its end, a 17 comes before any 16.
bool hasOpenLink(std::string_view text);

// The two characters that stand for an anchor number: 48 + n div 75, then 48 + n mod 75.
// Numbers 1 to 5624 give characters from '0' to 'z'.
ShortText<2> anchorCode(std::int16_t number);

// The code that starts a link: 17, then (for an anchor number other than 0) the anchor code
// and ':', then the page Id padded with '0' to five digits. 6 or 9 bytes long.
CodeText linkCode(PageId pageId, std::int16_t anchorNumber);
// The same, written into code (which a link keeps) without a copy.
void writeLinkCode(PageId pageId, std::int16_t anchorNumber, CodeText& code);

// The text with byte 11 in front of every '[', cut to 255 bytes.
Text escapeBrackets(std::string_view text);

// The text without the bytes that are codes in page text (1, 2, 3, 11, 16, 17). Text from an
// HTML file passes through this, so a stray control byte in a document can never open a link
// or a heading of its own.
Text dropPageCodes(std::string_view text);
