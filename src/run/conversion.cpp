#include "run/conversion.h"

#include <string>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "format/page_text.h"
#include "format/tag_conversion.h"
#include "html/char_refs.h"
#include "html/modern_text.h"
#include "html/reading.h"
#include "platform/file.h"
#include "run/run.h"

namespace {

// Ends the run for a page whose file could not be opened.
[[noreturn]] void cannotOpen(Run& run, const PageEntry& page, int error) {
  std::string_view name = page.fileName.view();
  // A wild card that matched nothing stays in the list as written: no file has such a name.
  if (name.find_first_of("*?") != std::string_view::npos) {
    fatalError(run.console, "No file matches `" + page.fileName.str() + "'");
  }
  std::string reason = page.folderWithoutPages ? "A folder that holds no .htm or .html file"
                                               : platform::errorDescription(error);
  fatalFileError(run.console, "Can't open file " + page.fileName.str(), platform::hostPath(name), reason);
}

// Opens the page's file again, for a second reading as it was read the first time (for the
// reader view, after a survey of its main content).
void reopenPage(Run& run, const PageEntry& page, bool readerView) {
  HtmlTokenizer& tokenizer = run.tokenizer;
  const Reading reading = tokenizer.reading();
  const SourceEncoding encoding = tokenizer.encoding();
  tokenizer.closeHtml();
  for (int pass = readerView ? 2 : 1; pass > 0; --pass) {
    if (std::int16_t error = tokenizer.openHtml(page.fileName); error != 0) {
      cannotOpen(run, page, error);
    }
    PageReadingChoice chosen = choosePageReading(tokenizer, run.options.reading);
    tokenizer.setReading(reading, encoding, chosen.skipByteOrderMark);
    if (pass == 2) {
      run.mainContent.survey(tokenizer);
      tokenizer.closeHtml();
    }
  }
}

// Converts the body of the page open in the tokenizer, from the token that ended its head,
// into the run's page parts.
void convertBody(Run& run, PageEntry& page, bool readerView) {
  HtmlTokenizer& tokenizer = run.tokenizer;
  Formatter& formatter = run.formatter;
  formatter.setOutput(*run.output.writer);
  formatter.setLineSink(&run.parts);
  formatter.resetFormatter();
  formatter.rules = readingRules(tokenizer.reading());
  formatter.sourceEncoding = tokenizer.encoding();
  PageConversion conversion{page, formatter, run.pages, run.options.namedAnchors};
  conversion.styleSheet = run.headStyles;
  // A page without BODY tag (where it may leave it out) begins its body with the token that
  // ended the head.
  const Text& first = tokenizer.tokenText();
  if (tokenizer.tokenKind() == TokenStartTag && (first == "BODY" || first == "FRAMESET")) {
    // The tag itself does nothing, but an id on it is an anchor at the top where ids are.
    if (formatter.rules.idsAreAnchors) convertToken(tokenizer, conversion);
    while (tokenizer.nextToken() == TokenSpace) {
    }
  }
  while (tokenizer.tokenKind() != TokenEnd) {
    if (!readerView || run.mainContent.keeps(tokenizer)) {
      convertToken(tokenizer, conversion);
      convertFlowingText(tokenizer, conversion);  // a classic page's, straight from the buffer
    } else if (tokenizer.tokenKind() == TokenStartTag) {
      markTagAnchors(tokenizer, conversion);  // links to dropped places reach the kept text
    }
    tokenizer.nextToken();
  }
  formatter.finishPage();
  formatter.setLineSink(nullptr);
}

// A blank title, where the reading says it is none, gives way to the page's name.
void keepNameForBlankTitle(PageEntry& page, const ReadingRules& rules) {
  if (!rules.blankTitleKeepsName || !page.titled) return;
  if (page.title.view().find_first_not_of(' ') != std::string_view::npos) return;
  page.title = page.fileName.view();
  page.titled = false;
}

}  // namespace

void endUnlessReadWhole(Run& run, const PageEntry& page) {
  if (int error = run.tokenizer.readError(); error != 0) {
    fatalFileError(run.console, "Error reading file `" + page.fileName.str() + "'",
                   platform::hostPath(page.fileName.view()), platform::errorDescription(error));
  }
}

void reportParts(Run& run, std::string_view name, const std::vector<PageId>& ids) {
  const std::string count = std::to_string(ids.size());
  run.console.line("    Split into " + count + " parts.");
  if (!run.options.verbose) return;
  for (std::size_t k = 2; k <= ids.size(); ++k) {
    run.console.line("    - " + std::to_string(ids[k - 1]) + ": " + std::string(name) + ", part " +
                     std::to_string(k) + " of " + count);
  }
}

void applyPartLinks(Run& run) {
  // Output written straight to a device cannot be read back; nothing reads it either.
  if (!run.partLinks.anyMoved() || run.output.temporaryName.empty()) return;
  ResourceWriter& writer = *run.output.writer;
  std::string text;
  for (const DirectoryEntry& entry : writer.directory()) {
    text.resize(static_cast<std::size_t>(entry.size));
    if (!writer.readBack(entry.position, text.data(), text.size())) return;  // found at the end
    if (run.partLinks.relink(text.data(), text.size())) writer.overwrite(entry.position, text);
  }
}

bool isHeadContent(std::string_view tag) {
  for (std::string_view name : {"HTML", "HEAD", "TITLE", "META", "LINK", "BASE", "STYLE", "SCRIPT",
                                "NOSCRIPT", "TEMPLATE", "BASEFONT", "BGSOUND"}) {
    if (tag == name) return true;
  }
  return false;
}

void checkInputFiles(Run& run) {
  for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    int error = 0;
    platform::FileHandle file = platform::FileHandle::openForReading(page->fileName.view(), error);
    if (!file.isOpen()) cannotOpen(run, *page, error);
  }
  // A file that opens now but could not be opened when the set was looked at for pages that
  // send the reader on may be such a page: taken for a page of its own, it would change the
  // set without a word.
  if (!run.unlookedPages.empty()) {
    cannotOpen(run, *run.unlookedPages.front().first, run.unlookedPages.front().second);
  }
}

void reportSkippedFiles(Run& run) {
  for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    // A page that sends the reader on has no page of its own on purpose.
    if (page->converted || page->redirectTarget != nullptr) continue;
    if (page->linkedFrom.empty()) {
      warning(run.console, "File " + page->fileName.str() + " was skipped (no <body> tag).");
      continue;
    }
    warning(run.console,
            "File " + page->fileName.str() + " was skipped (no <body> tag); links to it lead nowhere:");
    for (const PageEntry* from : page->linkedFrom) {
      warning(run.console, "  from " + from->fileName.str());
    }
  }
}

PageReadingChoice choosePageReading(HtmlTokenizer& tokenizer, ReadingChoice choice) {
  PageReadingChoice chosen;
  // Every page classic: the input is read once, as it always was.
  if (choice == ReadingChoice::classic) return chosen;
  // A page that begins with a byte order mark or declares UTF-8 in its first bytes is read as
  // UTF-8 whatever its bytes are: then they need no look of their own.
  const std::string_view firstBytes = tokenizer.firstBytes();
  PageDeclaration declaration = readDeclaration(firstBytes);
  InputSurvey survey;
  if (firstBytes.empty() || !(declaration.byteOrderMark || declaration.declaresUtf8)) {
    survey = tokenizer.surveyInput();
    if (firstBytes.empty()) declaration = readDeclaration(survey.start);
  }
  // Letters beyond ASCII that are valid UTF-8 are UTF-8 (Latin-1 letters hardly ever are),
  // unless the page says it is in another character set.
  const bool undeclaredUtf8 = survey.validUtf8 && !declaration.declaresOther;
  if (choice == ReadingChoice::modern || declaration.modern() ||
      (undeclaredUtf8 && survey.multiByte)) {
    chosen.reading = Reading::modern;
    chosen.skipByteOrderMark = declaration.byteOrderMark;
    bool utf8 = declaration.byteOrderMark || declaration.declaresUtf8 || undeclaredUtf8;
    chosen.encoding = utf8 ? SourceEncoding::utf8 : SourceEncoding::windows1252;
  }
  if (chosen.reading == Reading::modern && chosen.encoding == SourceEncoding::utf8) return chosen;
  if (!declaration.utf16ByteOrderMark.empty()) {
    chosen.unreadableCharset = declaration.utf16ByteOrderMark;
    chosen.charsetByByteOrderMark = true;
  } else {
    chosen.unreadableCharset = std::move(declaration.unreadableCharset);
  }
  return chosen;
}

std::string unreadableCharsetWarning(const PageEntry& page, const PageReadingChoice& chosen) {
  if (chosen.unreadableCharset.empty()) return {};
  std::string message = "File " + page.fileName.str();
  message += chosen.charsetByByteOrderMark ? " begins with the byte order mark of "
                                           : " declares character set ";
  message += chosen.unreadableCharset + ", which can't be read: read as ";
  const bool latin1 = chosen.reading == Reading::classic;
  return message + (latin1 ? "Latin-1." : "windows-1252.");
}

void convertAll(Run& run) {
  progress(run.console, "Converting:");
  for (PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (const PageEntry* target = page->redirectTarget) {
      // No page of its own: its links lead to the target.
      if (run.options.verbose) {
        std::string line = "  - " + page->fileName.str() + " redirects to " + target->fileName.str();
        if (!page->redirectAnchor.empty()) line += "#" + page->redirectAnchor;
        run.console.line(line);
      }
      continue;
    }
    HtmlTokenizer& tokenizer = run.tokenizer;
    if (std::int16_t error = tokenizer.openHtml(page->fileName); error != 0) {
      cannotOpen(run, *page, error);  // gone since checkInputFiles looked
    }
    PageReadingChoice chosen = choosePageReading(tokenizer, run.options.reading);
    tokenizer.setReading(chosen.reading, chosen.encoding, chosen.skipByteOrderMark);
    // The index page keeps its navigation: it is the reader's way to every other page.
    const bool readerView =
        run.options.readerView && tokenizer.modern() && page != run.indexPage;
    if (readerView) {
      // The reader view reads the page twice: once to find its main content, once to convert.
      run.mainContent.survey(tokenizer);
      tokenizer.closeHtml();
      if (std::int16_t error = tokenizer.openHtml(page->fileName); error != 0) {
        cannotOpen(run, *page, error);
      }
      tokenizer.setReading(chosen.reading, chosen.encoding, chosen.skipByteOrderMark);
    }
    std::string line = "  - " + page->fileName.str();
    if (run.options.verbose && chosen.reading == Reading::modern) {
      line += chosen.encoding == SourceEncoding::utf8 ? " (modern HTML, UTF-8)"
                                                      : " (modern HTML, windows-1252)";
    }
    run.console.line(line);
    if (std::string message = unreadableCharsetWarning(*page, chosen); !message.empty()) {
      warning(run.console, message);
    }
    convertPage(run, *page, readerView);
    endUnlessReadWhole(run, *page);
    if (page->converted && !tokenizer.modern()) ++run.classicPages;
    run.tokenizer.closeHtml();
  }
  // Every page is written: the links that reach anchors in parts learn where those went.
  applyPartLinks(run);
  if (run.indexPage != nullptr) run.runTitle = listedTitle(*run.indexPage);
}

void convertPage(Run& run, PageEntry& page, bool readerView) {
  if (!scanHead(run, page)) return;
  page.converted = true;
  // Only links to a page that is never converted need to be remembered.
  std::vector<const PageEntry*>().swap(page.linkedFrom);
  // Data written without a directory entry of its own would join the page before it.
  if (!run.output.writer->beginResource(page.id)) fatalError(run.console, "Out of memory.");
  if (run.options.verbose && page.title.view() != page.fileName.view()) {
    run.console.line("    Title: " + page.title.str());
  }

  // The trial writes the page whole when it fits, and else counts its parts; then the page
  // is written as those parts, from the lines the trial kept, or else read again.
  const auto listCounters = run.formatter.listCounters;
  PageParts& parts = run.parts;
  parts.beginTrial(run.options.partLimit, &page, page.id, page.title);
  convertBody(run, page, readerView);
  if (std::int32_t places = run.formatter.lostTextPlaces(); places > 0) {
    // The classic reading cuts what does not fit a line; the modern one keeps it all.
    std::string message = "File " + page.fileName.str() + " lost text in " +
                          std::to_string(places) + (places == 1 ? " place" : " places");
    warning(run.console, message + (run.tokenizer.modern() ? "." : ": -m keeps all of it."));
  }
  std::int32_t count = parts.finish();
  if (count == 1) {
    run.partLinks.shareMarks(page.id, run.formatter.sharedMarks());
    checkPageSize(run, "Page " + page.fileName.str());
    return;
  }
  std::vector<PageId> ids = run.partIds.take(run, page.id, count);
  reportParts(run, page.fileName, ids);
  const bool kept = parts.keptTrial();
  if (kept) {
    parts.beginWriting(run.options.partLimit, &page, std::move(ids), page.title);
    parts.writeKeptLines();
    parts.finish();
    run.partLinks.shareMarks(page.id, run.formatter.sharedMarks());
    return;
  }
  reopenPage(run, page, readerView);
  scanHead(run, page);
  run.formatter.listCounters = listCounters;
  parts.beginWriting(run.options.partLimit, &page, std::move(ids), page.title);
  convertBody(run, page, readerView);
  // The second reading makes the parts that the first counted, unless the file changed.
  if (parts.finish() != count) {
    fatalError(run.console, "File " + page.fileName.str() + " changed while it was converted.");
  }
  run.partLinks.shareMarks(page.id, run.formatter.sharedMarks());
}

bool scanHead(Run& run, PageEntry& page) {
  HtmlTokenizer& tokenizer = run.tokenizer;
  const ReadingRules rules = readingRules(tokenizer.reading());
  bool inTitle = false;
  run.headStyles.clear();
  for (;;) {
    TokenKind kind = tokenizer.nextToken();
    const Text& text = tokenizer.tokenText();
    switch (kind) {
      case TokenEnd:
        keepNameForBlankTitle(page, rules);
        endUnlessReadWhole(run, page);
        warning(run.console, "File " + page.fileName.str() + " ends before <body> tag -- skipping.");
        return false;
      case TokenStartTag:
        if (text == "BODY" || text == "FRAMESET") {
          keepNameForBlankTitle(page, rules);
          return true;
        }
        if (text == "TITLE") {
          page.title.clear();
          page.titled = true;
          inTitle = true;
        } else if (rules.bodyTagOptional && !inTitle && !isHeadContent(text)) {
          keepNameForBlankTitle(page, rules);
          return true;  // HTML5 may leave out BODY: this tag begins the body
        }
        break;
      case TokenEndTag:
        if (text == "TITLE") inTitle = false;
        if (rules.listsCountAsTypeSays && text == "STYLE") {
          run.headStyles.addStyleElement(tokenizer.rawText());
        }
        break;
      case TokenText:
        if (!inTitle) {
          if (rules.bodyTagOptional) {  // text outside the title begins a body without BODY tag
            keepNameForBlankTitle(page, rules);
            return true;
          }
          break;
        }
        // The codes of page text never come from the HTML: Tarvo's contents page shows titles.
        if (rules.html5Characters) {
          std::string decoded;
          appendModernText(text, tokenizer.encoding(), TextContext::text, decoded);
          page.title.append(dropPageCodes(decoded));
        } else {
          page.title.append(dropPageCodes(decodeText(text)));
        }
        break;
      case TokenSpace:
        if (inTitle && !page.title.empty()) page.title.append(' ');
        break;
    }
  }
}

void adviseSmallerParts(Run& run) {
  if (run.pagesTooLargeForOldTarvo == 0) return;
  warning(run.console, "  Use `pagepak -b 32000' to split them for Tarvo <= 1.0.2.3.");
}

void checkPageSize(Run& run, std::string_view subject) {
  ResourceWriter& writer = *run.output.writer;
  std::int32_t size = writer.resourceSize();
  if (size <= 1) {
    warning(run.console, "Page is empty.");
    if (size == 0) writer.writeExact("\n", 1);  // no page resource is ever empty
  } else if (size > kPageSizeLimit) {
    warning(run.console, std::string(subject) + " will be too large for Tarvo to handle.");
  } else if (size > kOldPageSizeLimit) {
    warning(run.console, std::string(subject) + " will be too large for Tarvo <= 1.0.2.3 to handle.");
    ++run.pagesTooLargeForOldTarvo;
  }
}
