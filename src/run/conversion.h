// The conversion run: every input file of the page set becomes one page resource of the
// output, in list order, under the page's Id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/tokenizer.h"
#include "pages/page_list.h"
#include "run/options.h"

struct Run;

// How one page is read.
struct PageReadingChoice {
  Reading reading = Reading::classic;
  SourceEncoding encoding = SourceEncoding::windows1252;
  bool skipByteOrderMark = false;
  // A character set that the page is in and that the program cannot read (EUC-KR, Shift_JIS
  // ...), as the page declares it or a UTF-16 byte order mark shows it; empty when the page
  // has none, or is read as UTF-8 all the same.
  std::string unreadableCharset;
  bool charsetByByteOrderMark = false;
};

// Chooses the reading of the page just opened in the tokenizer: the one the choice forces, or
// the one the page's start shows. A page that declares no character set and whose bytes are
// valid UTF-8 with a sequence of more than one byte is UTF-8 that says nothing of itself: it
// is modern too, as a browser's detector reads it. A modern page is read as UTF-8 when it says
// so (or begins with a byte order mark), or when it declares no other character set and its
// bytes are valid UTF-8; else as windows-1252. A page in a character set the program cannot
// read keeps the reading it would have without it (Latin-1 or windows-1252), and the choice
// names that set. With -c (every page classic) nothing is looked at.
PageReadingChoice choosePageReading(HtmlTokenizer& tokenizer, ReadingChoice choice);

// The warning about a page in a character set the program cannot read, which names the file,
// the set and how the page is read instead: "File ko.htm declares character set EUC-KR, which
// can't be read: read as Latin-1." Empty when the choice names no such set.
std::string unreadableCharsetWarning(const PageEntry& page, const PageReadingChoice& chosen);

// The tags that may stand in the head of a modern page; any other tag, and any text outside
// the title, begins its body.
bool isHeadContent(std::string_view tag);

// Ends the run, before any page is converted, when a page's file cannot be opened: with "No
// file matches `NAME'" for a wild card that matched nothing, else with "Can't open file NAME"
// and the system's reason; so too when it could not be opened as the set was looked at for
// pages that send the reader on (Run::unlookedPages), with the reason of that time.
void checkInputFiles(Run& run);

// Ends the run with "Error reading file `NAME'" and the system's reason when the last read of
// the page's file in the run's tokenizer failed: a page read short would be stored short, or
// taken for what it is not. The previous output stays, as a failed write leaves it.
void endUnlessReadWhole(Run& run, const PageEntry& page);

// Converts every page; afterwards runTitle is the index page's title when there is one.
void convertAll(Run& run);

// Names again, at the end of the run, every file that was skipped for ending before its BODY
// tag, each with the pages whose links lead to it (and so lead nowhere).
void reportSkippedFiles(Run& run);

// Converts the page whose file is open in the run's tokenizer: its title from the head, then
// every token of the body into the page resource. A file without a BODY or FRAMESET start tag
// gets no resource. With readerView the page was surveyed by the run's MainContent, and only
// what it keeps is converted.
void convertPage(Run& run, PageEntry& page, bool readerView = false);

// Reads the head of the open file up to the BODY or FRAMESET start tag, collecting the page's
// title (the text of the last TITLE element, white space runs as one space). False when the
// file ends first. On a modern page the head also ends at the first token that cannot stand
// in a head (text, or a tag of the body), which is then the tokenizer's current token.
bool scanHead(Run& run, PageEntry& page);

// Tells that a page was split and, in verbose mode, the Ids of its parts 2 to n.
void reportParts(Run& run, std::string_view name, const std::vector<PageId>& ids);

// Overwrites the link codes that lead to anchors of pages written as parts after them.
void applyPartLinks(Run& run);

// Warns about a page resource that is empty or too large for Tarvo; an empty one gets an LF.
// A warning that the page is too large begins with what it is about: "Page x.htm" for a
// converted file, "This page" for a generated one.
void checkPageSize(Run& run, std::string_view subject = "This page");
// After the pages are written: when some were too large for Tarvo 1.0.2.3 and before, says
// once how to have them split for it.
void adviseSmallerParts(Run& run);
