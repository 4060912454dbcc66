// The labels by which a page names its character set (`<meta charset>`, a Content-Type meta,
// an XML declaration), as HTML knows them: each label stands for one encoding, under the
// encoding's own name ("latin1", "us-ascii" and "windows-1252" all stand for windows-1252,
// "ks_c_5601-1987" for euc-kr). Which of those encodings the program reads, and how, is the
// reading's business; this only names them.
//
// The labels are generated data (charset_labels_table.cpp, written by
// scripts/generate_char_tables.py); a test makes them again and compares.
#pragma once

#include <span>
#include <string_view>

struct CharsetLabel {
  std::string_view label;     // in lower case
  std::string_view encoding;  // the encoding's name, in lower case ("utf-8", "euc-kr")
};

// Every label, sorted by its bytes.
extern const std::span<const CharsetLabel> charsetLabels;

// The name of the encoding a label stands for, or empty for a label HTML does not know. The
// label is compared without ASCII case, and white space around it does not count.
std::string_view encodingOfLabel(std::string_view label);
