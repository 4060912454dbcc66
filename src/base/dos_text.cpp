/*
 * Splits text by shrinking a view over the caller's bytes, which must outlive the object and the
 * lines it gives.
 */
#include "base/dos_text.h"

DosTextLines::DosTextLines(std::string_view content) : text_(content) {
  std::size_t end = content.find('\x1A');
  if (end != std::string_view::npos) {
    text_ = content.substr(0, end);
    tail_ = content.substr(end);
  }
}

bool DosTextLines::next(std::string_view& line) {
  if (text_.empty()) return false;
  std::size_t end = text_.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    line = text_;
    text_ = {};
    return true;
  }
  line = text_.substr(0, end);
  std::size_t after = end + 1;
  // In "a\r\nb" end is 1 and after becomes 3, so no empty line follows "a".
  if (text_[end] == '\r' && after < text_.size() && text_[after] == '\n') ++after;
  text_.remove_prefix(after);
  return true;
}
