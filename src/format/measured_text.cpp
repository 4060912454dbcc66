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
  std::string_view appended(bytes_ + size_, count);
  std::memmove(bytes_ + size_, text.data(), count);
  size_ = static_cast<std::uint16_t>(size_ + count);
  if (measure_.closed) {
    // Most texts hold no code at all (every code is a byte below 18): their bytes just add
    // up their widths, and no byte of them is a link's.
    std::int32_t width = 0;
    std::size_t i = 0;
    for (; i < count; ++i) {
      unsigned char c = static_cast<unsigned char>(appended[i]);
      if (c <= static_cast<unsigned char>(kLinkStart)) break;
      width += (*widths_)[c];
    }
    if (i == count) {
      measure_.width += width;
      return *this;
    }
  }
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
