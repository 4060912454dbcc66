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
  };
  for (const Case& c : cases) EXPECT_EQ(platform::terminalView(c.bytes), c.shown) << c.bytes;
}

TEST(Console, CaptureKeepsLinesWithLf) {
  platform::Console console = platform::Console::forCapture();
  console.line("\xFE a");
  console.errorLine("error");
  EXPECT_EQ(console.capturedOutput(), "\xFE a\n");
  EXPECT_EQ(console.capturedErrors(), "error\n");
}
