#include "format/measured_text.h"

namespace {

// The last byte 16 or 17 of the text, 0 when there is none.
char lastLinkByte(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] == kLinkEnd || text[i - 1] == kLinkStart) return text[i - 1];
  }
  return 0;
}

}  // namespace

MeasuredText& MeasuredText::append(std::string_view text) {
  std::size_t count = text.size() < room() ? text.size() : room();
  if (count == 0) return *this;
  // What did not fit is cut; only what was appended counts.
  char* const to = bytes_ + size_;
  const char* const from = text.data();
  // Most texts hold no code at all (every code is a byte below 18): their bytes are copied
  // and their widths added up in one loop, and no byte of them is a link's. The texts are
  // short; a call to copy them would cost more. The copy goes forward, so a part of the text
  // itself may be appended too.
  if (measure_.closed) {
    const FontWidths& widths = *widths_;
    std::int32_t width = 0;
    std::size_t i = 0;
    for (; i < count; ++i) {
      unsigned char c = static_cast<unsigned char>(from[i]);
      if (c <= static_cast<unsigned char>(kLinkStart)) break;
      to[i] = static_cast<char>(c);
      width += widths[c];
    }
    if (i == count) {
      size_ = static_cast<std::uint16_t>(size_ + count);
      measure_.width += width;
      return *this;
    }
  }
  std::string_view appended(to, count);
  std::memmove(to, from, count);
  size_ = static_cast<std::uint16_t>(size_ + count);
  if (char last = lastLinkByte(appended)) lastLinkByte_ = last;
  if (!measure_.closed) {
    // A code cut short at the old end takes the first bytes appended.
    measure_ = measureText(view(), *widths_);
    return *this;
  }
  TextMeasure added = measureText(appended, *widths_);
  measure_ = TextMeasure{measure_.width + added.width, added.closed};
  return *this;
}

void MeasuredText::truncate(std::size_t n) {
  if (n >= size_) return;
  size_ = static_cast<std::uint16_t>(n);
  remeasure();
}

void MeasuredText::remeasure() {
  measure_ = measureText(view(), *widths_);
  lastLinkByte_ = lastLinkByte(view());
}
