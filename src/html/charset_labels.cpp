/*
 * Finds the encoding of a label by trimming and lower-casing a copy of it, then binary-searching
 * the sorted label table.
 */
#include "html/charset_labels.h"

#include <algorithm>
#include <string>

#include "base/text_routines.h"

std::string_view encodingOfLabel(std::string_view label) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!label.empty() && isSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && isSpace(label.back())) label.remove_suffix(1);
  std::string lower(label);
  for (char& c : lower) c = lowerCaseChar(c);
  // The search works because the table is sorted by bytes and in lower case, the form the key now
  // has.
  auto found = std::lower_bound(charsetLabels.begin(), charsetLabels.end(), lower,
                                [](const CharsetLabel& entry, const std::string& key) {
                                  return entry.label < key;
                                });
  // lower_bound stops at the first label not below the key, so "utf" lands on a longer label and
  // has to be compared in full.
  if (found == charsetLabels.end() || found->label != lower) return {};
  return found->encoding;
}
