#include "platform/console.h"

#include <gtest/gtest.h>

TEST(TerminalView, ShowsCodePage437WhereTheBytesAreNoUtf8) {
  struct Case {
    const char* bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"\xFE Converting:", "■ Converting:"},
      {"J\x84rvenp\x84\x84", "Järvenpää"},           // code page 437 letters
      {"J\xC3\xA4rvenp\xC3\xA4\xC3\xA4.htm", "Järvenpää.htm"},  // a UTF-8 name passes
      {"\xC3", "├"},                                  // a lone lead byte
      {"\xE2\x82", "Γé"},                             // a cut sequence
      {"\xC0\xAF", "└»"},                             // an overlong form is no UTF-8
      {"\xED\xA0\x80", "φáÇ"},                        // nor is a surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},       // four bytes pass
      {"plain\ttext", "plain\ttext"},
      // Control bytes in their caret form, however they stand.
      {"\x1B]0;OWNED\x07\x1B[2K", "^[]0;OWNED^G^[[2K"},
      {"line\nbreak\r\x7F\x01\x1F", "line^Jbreak^M^?^A^_"},
      {"\x1B\xFE", "^[■"},
      // A C1 control in UTF-8 (U+009B begins a control sequence, as ESC [ does) is shown as
      // the code page 437 characters of its bytes, as a title in code page 437 means them.
      {"\xC2\x9B" "2J\xC2\x85\xC2\xA0", "┬¢2J┬à\xC2\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::terminalView(c.bytes), c.shown) << c.bytes;
}

TEST(VisibleControls, ShowsControlBytesAndLeavesEveryOtherByte) {
  struct Case {
    const char* bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"\x1B]0;OWNED\x07", "^[]0;OWNED^G"},
      {"J\x84rvenp\x84\x84 \xFE", "J\x84rvenp\x84\x84 \xFE"},  // the DOS bytes stay
      {"tab\tstays ^ too", "tab\tstays ^ too"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::visibleControls(c.bytes), c.shown) << c.bytes;
  EXPECT_EQ(platform::visibleControls(std::string_view("a\0b", 3)), "a^@b");
}

TEST(Console, CaptureKeepsLinesWithLf) {
  platform::Console console = platform::Console::forCapture();
  console.line("\xFE a");
  console.errorLine("error");
  EXPECT_EQ(console.capturedOutput(), "\xFE a\n");
  EXPECT_EQ(console.capturedErrors(), "error\n");
}
