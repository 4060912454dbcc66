// Run: the state that the phases of one conversion share, passed to each of them.
//
// The driver makes one Run per program run; nothing of it is global, so a test can run many
// conversions in one process.
#pragma once

#include <utility>
#include <vector>

#include "run/options.h"
#include "base/short_text.h"
#include "res/font_widths.h"
#include "format/formatter.h"
#include "format/list_styles.h"
#include "format/main_content.h"
#include "format/page_parts.h"
#include "format/part_links.h"
#include "html/tokenizer.h"
#include "pages/page_list.h"
#include "platform/console.h"
#include "platform/directory_lock.h"
#include "res/host_resources.h"
#include "run/output_file.h"
#include "run/part_ids.h"

struct Run {
  explicit Run(platform::Console& runConsole) : console(runConsole) {
    parts.setOutput(partOutput);
    parts.setLinks(partLinks);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  platform::Console& console;
  Options options;
  Text runTitle = kDefaultRunTitle;  // the index page's title once the pages are converted
  PageList pages;
  PageEntry* indexPage = nullptr;  // null: the section contents page is generated
  std::int32_t classicPages = 0;   // the converted pages that the classic reading read
  // The pages written whole that are too large for Tarvo 1.0.2.3 and before (32001 bytes up).
  std::int32_t pagesTooLargeForOldTarvo = 0;
  // The pages whose file could not be opened when the set was looked at for pages that send
  // the reader on, each with the system's error: one that opens later was never looked at.
  std::vector<std::pair<const PageEntry*, int>> unlookedPages;
  FontWidths fontWidths;           // Tarvo's font, 8 pixels a character until it is loaded
  HostResources hostResources;     // QX.RES and the additional resource files
  OutputFile output;               // the output file and its writer, outputWriter
  Formatter formatter{fontWidths};
  PageParts parts{fontWidths};  // takes each page's lines, and splits a page too large
  PartLinks partLinks;          // where the anchors of split pages went
  PartIds partIds;              // the Ids of parts 2 and up
  WriterPartOutput partOutput{*this};  // the parts' way into the output
  HtmlTokenizer tokenizer;
  MainContent mainContent;  // what the reader view keeps of the page being converted (-r)
  ListStyleSheet headStyles;  // how the STYLE elements of the page's head number its lists
  platform::DirectoryLock tarvoLock;  // held from the start of the phases to the end of the run
};
