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
  std::size_t oldSize = text_.size();
  text_.append(text);
  // What did not fit is cut; only what was appended counts.
  std::string_view appended = text_.view().substr(oldSize);
  if (appended.empty()) return *this;
  if (char last = lastLinkByte(appended)) lastLinkByte_ = last;
  if (!measure_.closed) {
    // A code cut short at the old end takes the first bytes appended.
    measure_ = measureText(text_, *widths_);
    return *this;
  }
  TextMeasure added = measureText(appended, *widths_);
  measure_ = TextMeasure{measure_.width + added.width, added.closed};
  return *this;
}

MeasuredText& MeasuredText::append(const MeasuredText& other) {
  if (!measure_.closed || text_.size() + other.size() > capacity) return append(other.view());
  text_.append(other.view());
  measure_ = TextMeasure{measure_.width + other.measure_.width, other.measure_.closed};
  if (other.lastLinkByte_ != 0) lastLinkByte_ = other.lastLinkByte_;
  return *this;
}

void MeasuredText::appendPlain(std::string_view bytes, std::int32_t width) {
  if (!measure_.closed) {
    append(bytes);
    return;
  }
  std::size_t oldSize = text_.size();
  text_.append(bytes);
  if (text_.size() - oldSize != bytes.size()) {
    // Cut at the limit: only what was appended counts.
    remeasure();
    return;
  }
  measure_.width += width;
}

void MeasuredText::truncate(std::size_t n) {
  if (n >= text_.size()) return;
  text_.truncate(n);
  remeasure();
}

void MeasuredText::remeasure() {
  measure_ = measureText(text_, *widths_);
  lastLinkByte_ = lastLinkByte(text_);
}
