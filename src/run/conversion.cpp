#include "run/conversion.h"

#include <string>

#include "base/messages.h"
#include "format/page_text.h"
#include "format/tag_conversion.h"
#include "html/char_refs.h"
#include "run/run.h"

void convertAll(Run& run) {
  progress(run.console, "Converting:");
  for (PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (run.tokenizer.openHtml(page->fileName) != 0) {
      fatalError(run.console, "Can't open file " + page->fileName.str());
    }
    run.console.line("  - " + page->fileName.str());
    convertPage(run, *page);
    run.tokenizer.closeHtml();
  }
  if (run.indexPage != nullptr) run.runTitle = run.indexPage->title.view();
}

void convertPage(Run& run, PageEntry& page) {
  if (!scanHead(run, page)) return;
  page.converted = true;
  // Data written without a directory entry of its own would join the page before it.
  if (!run.output.writer->beginResource(page.id)) fatalError(run.console, "Out of memory.");
  if (run.options.verbose && page.title.view() != page.fileName.view()) {
    run.console.line("    Title: " + page.title.str());
  }

  HtmlTokenizer& tokenizer = run.tokenizer;
  while (tokenizer.nextToken() == TokenSpace) {
  }
  Formatter& formatter = run.formatter;
  formatter.setOutput(*run.output.writer);
  formatter.resetFormatter();
  PageConversion conversion{page, formatter, run.pages, run.options.namedAnchors};
  while (tokenizer.tokenKind() != TokenEnd) {
    convertToken(tokenizer, conversion);
    tokenizer.nextToken();
  }
  formatter.finishPage();
  checkPageSize(run);
}

bool scanHead(Run& run, PageEntry& page) {
  HtmlTokenizer& tokenizer = run.tokenizer;
  bool inTitle = false;
  for (;;) {
    TokenKind kind = tokenizer.nextToken();
    const Text& text = tokenizer.tokenText();
    switch (kind) {
      case TokenEnd:
        warning(run.console, "File ends before <body> tag -- skipping.");
        return false;
      case TokenStartTag:
        if (text == "BODY" || text == "FRAMESET") return true;
        if (text == "TITLE") {
          page.title.clear();
          inTitle = true;
        }
        break;
      case TokenEndTag:
        if (text == "TITLE") inTitle = false;
        break;
      case TokenText:
        // The codes of page text never come from the HTML: Tarvo's contents page shows titles.
        if (inTitle) page.title.append(dropPageCodes(decodeText(text)));
        break;
      case TokenSpace:
        if (inTitle && !page.title.empty()) page.title.append(' ');
        break;
    }
  }
}

void checkPageSize(Run& run) {
  ResourceWriter& writer = *run.output.writer;
  std::int32_t size = writer.resourceSize();
  if (size <= 1) {
    warning(run.console, "Page is empty.");
    if (size == 0) writer.writeExact("\n", 1);  // no page resource is ever empty
  } else if (size > kPageSizeLimit) {
    warning(run.console, "This page will be too large for Tarvo to handle.");
  } else if (size > kOldPageSizeLimit) {
    warning(run.console, "This page will be too large for Tarvo <= 1.0.2.3 to handle.");
  }
}
