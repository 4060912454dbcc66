#include "format/sub_headings.h"

#include <string>

#include "format/page_text.h"

char subHeadingRule(std::int16_t level) {
  if (level == 3) return '\xCD';  // ═
  if (level >= 4 && level <= 6) return '\xC4';  // ─
  return 0;
}

void writeHeadingRule(Formatter& formatter, char rule) {
  // The heading's lines begin after its indent (none, or a list item's): the line under them
  // does too, as wide as their text.
  const std::int32_t indentWidth = textWidth(formatter.headingIndent, formatter.fontWidths());
  std::int32_t width = formatter.widestLine - indentWidth;
  std::int32_t ruleWidth = formatter.fontWidths()[static_cast<unsigned char>(rule)];
  if (width <= 0 || ruleWidth <= 0) return;
  // As many as come nearest to the heading's width, within the page and a line's bytes.
  std::int32_t count = (width + ruleWidth / 2) / ruleWidth;
  if (count < 1) count = 1;
  std::int32_t room = kPageWidth - indentWidth;
  if (count * ruleWidth > room) count = room / ruleWidth;
  if (count < 1) return;
  if (count > 250) count = 250;
  std::string line(formatter.headingIndent.view());
  formatter.writeLine(line.append(static_cast<std::size_t>(count), rule));
}
