#include "html/tokenizer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Token {
  TokenKind kind;
  std::string text;
  std::string attributes;
  bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& t) {
  out << "{" << t.kind << ", \"";
  for (char c : t.text) {
    if (static_cast<unsigned char>(c) < 32) {
      out << "\\x" << std::hex << static_cast<int>(static_cast<unsigned char>(c)) << std::dec;
    } else {
      out << c;
    }
  }
  return out << "\", \"" << t.attributes << "\"}";
}

Token start(std::string name, std::string attributes = "") {
  return {TokenStartTag, std::move(name), std::move(attributes)};
}
Token end(std::string name) { return {TokenEndTag, std::move(name), ""}; }
Token text(std::string run) { return {TokenText, std::move(run), ""}; }
Token space(std::string run) { return {TokenSpace, std::move(run), ""}; }

// Every token up to and including the first TokenEnd; TokenEnd's text is left out, since it
// holds whatever the token before it held.
std::vector<Token> tokensOf(HtmlTokenizer& tokenizer) {
  std::vector<Token> tokens;
  for (int guard = 0; guard < 100000; ++guard) {
    TokenKind kind = tokenizer.nextToken();
    EXPECT_EQ(kind, tokenizer.tokenKind());
    if (kind == TokenEnd) {
      EXPECT_TRUE(tokenizer.tokenAttributes().empty());
      tokens.push_back({TokenEnd, "", ""});
      return tokens;
    }
    tokens.push_back({kind, tokenizer.tokenText().str(), std::string(tokenizer.tokenAttributes())});
  }
  ADD_FAILURE() << "the tokenizer never reached TokenEnd";
  return tokens;
}

std::vector<Token> tokensOf(std::string_view bytes) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes(bytes);
  return tokensOf(tokenizer);
}

const Token tokenEnd{TokenEnd, "", ""};

const std::string sampleDocument =
    "<HTML><head><title>My  page</title></head>\r\n"
    "<body bgcolor=white>\r\n"
    "See <a href=x.htm#top name=t1>here</a>.</body>";

const std::vector<Token> sampleTokens = {
    start("HTML"),  start("HEAD"),  start("TITLE"),      text("My"),
    space("  "),    text("page"),   end("TITLE"),        end("HEAD"),
    space("\r\n"),  start("BODY", "bgcolor=white"),      space("\r\n"),
    text("See"),    space(" "),     start("A", "href=x.htm#top name=t1"),
    text("here"),   end("A"),       text("."),           end("BODY"),
    tokenEnd,
};

class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    path_ = std::filesystem::temp_directory_path() /
            ("pagepak_tokenizer_" + std::to_string(std::random_device{}()) + ".htm");
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(HtmlTokenizer, SampleDocumentYieldsItsNineteenTokens) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes(sampleDocument);
  for (std::size_t i = 0; i < sampleTokens.size(); ++i) {
    const Token& want = sampleTokens[i];
    TokenKind kind = tokenizer.nextToken();
    ASSERT_EQ(kind, want.kind) << "token " << i + 1;
    if (kind == TokenEnd) break;
    EXPECT_EQ(tokenizer.tokenText().str(), want.text) << "token " << i + 1;
    EXPECT_EQ(std::string(tokenizer.tokenAttributes()), want.attributes) << "token " << i + 1;
    if (i + 1 == 14) {
      EXPECT_EQ(tokenizer.getAttribute("HREF").str(), "x.htm#top");
      EXPECT_EQ(tokenizer.getAttribute("NAME").str(), "t1");
    }
  }
  // The end stays the end, and the last token's text is left as it was.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tokenizer.nextToken(), TokenEnd);
  EXPECT_EQ(tokenizer.tokenText().str(), "BODY");
  EXPECT_TRUE(tokenizer.tokenAttributes().empty());
}

TEST(HtmlTokenizer, ReadsAFileLikeTheSameBytesInMemory) {
  TempFile file(sampleDocument);
  HtmlTokenizer tokenizer;
  ASSERT_EQ(tokenizer.openHtml(file.path()), 0);
  EXPECT_EQ(tokensOf(tokenizer), sampleTokens);
  tokenizer.closeHtml();
  EXPECT_EQ(tokenizer.nextToken(), TokenEnd);

  // The tokenizer reads one file after another.
  TempFile second("<p>x");
  ASSERT_EQ(tokenizer.openHtml(second.path()), 0);
  EXPECT_EQ(tokensOf(tokenizer), (std::vector<Token>{start("P"), text("x"), tokenEnd}));
  tokenizer.closeHtml();
}

TEST(HtmlTokenizer, FileThatCannotBeOpenedGivesTheErrorAndReadsNothing) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<p>left over");
  EXPECT_EQ(tokenizer.nextToken(), TokenStartTag);
  std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "pagepak_no_such_dir" / "missing.htm";
#ifdef _WIN32
  EXPECT_EQ(tokenizer.openHtml(missing.string()), 3);  // the system's "path not found"
#else
  EXPECT_EQ(tokenizer.openHtml(missing.string()), ENOENT);
#endif
  EXPECT_EQ(tokenizer.nextToken(), TokenEnd);
  EXPECT_EQ(tokenizer.tokenText().str(), "P");  // the token fields keep their last values

  EXPECT_NE(tokenizer.openHtml(std::filesystem::temp_directory_path().string()), 0);
  EXPECT_EQ(tokenizer.nextToken(), TokenEnd);
}

struct TokenCase {
  const char* what;
  std::string input;
  std::vector<Token> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << c.what; }

class TokenCases : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenCases, Tokenize) { EXPECT_EQ(tokensOf(GetParam().input), GetParam().tokens); }

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    HtmlTokenizer, TokenCases,
    testing::Values(
        // Comments and declarations
        TokenCase{"comment between spaces", "x <!-- c --> y",
                  {text("x"), space(" "), space(" "), text("y"), tokenEnd}},
        TokenCase{"dashes inside a comment", "<!-- a -- b -->z", {text("z"), tokenEnd}},
        TokenCase{"shortest comment", "<!-->z", {text("z"), tokenEnd}},
        TokenCase{"three dashes", "<!--->z", {text("z"), tokenEnd}},
        TokenCase{"one dash opens a comment that runs on", "<!->a>b-->z",
                  {text("z"), tokenEnd}},
        TokenCase{"'>' after a single dash", "<!-- a->b -->z", {text("z"), tokenEnd}},
        TokenCase{"declaration ends at its first '>'", "<!DOCTYPE html \"a>b\">x",
                  {text("b\">x"), tokenEnd}},
        TokenCase{"empty declaration", "<!>x", {text("x"), tokenEnd}},
        TokenCase{"comments in a row", "<!--a--><!--b--><!x>\n",
                  {space("\n"), tokenEnd}},
        // End tags
        TokenCase{"space before '>' of an end tag", "</b >x", {end("B "), text("x"), tokenEnd}},
        TokenCase{"end tag broken by CR LF", "</b\r\n>x",
                  {end("B\r"), text(">x"), tokenEnd}},
        TokenCase{"empty end tag", "</>x", {end(""), text("x"), tokenEnd}},
        // Start tags
        TokenCase{"slash directly before '>'", "<br/>", {start("BR/"), tokenEnd}},
        TokenCase{"slash after a space", "<br />", {start("BR", "/"), tokenEnd}},
        TokenCase{"'<' followed by a space", "a < b > c",
                  {text("a"), space(" "), start(" B"), space(" "), text("c"), tokenEnd}},
        TokenCase{"'<' as the last byte", "x<", {text("x"), start("\0"s), tokenEnd}},
        TokenCase{"'>' right after '<' begins the name", "<>x>y", {start(">X"), text("y"), tokenEnd}},
        TokenCase{"double quotes protect '>'", "<img alt=\"a > b\">z",
                  {start("IMG", "alt=\"a > b\""), text("z"), tokenEnd}},
        TokenCase{"single quotes do not", "<img alt='a > b'>z",
                  {start("IMG", "alt='a "), space(" "), text("b'>z"), tokenEnd}},
        TokenCase{"white space before '>' stays in the attributes", "<p\tclass=x \r\n>",
                  {start("P", "class=x \r\n"), tokenEnd}},
        TokenCase{"only a..z are upper-cased", "<\xe9z\xfc>", {start("\xe9Z\xfc"), tokenEnd}},
        // Text and white space
        TokenCase{"character references stay as written", "AT&amp;T",
                  {text("AT&amp;T"), tokenEnd}},
        TokenCase{"'>', quotes and high bytes are text", "a>\"b\xe4",
                  {text("a>\"b\xe4"), tokenEnd}},
        TokenCase{"mixed white space is one run", "a\t \r\n b",
                  {text("a"), space("\t \r\n "), text("b"), tokenEnd}},
        // Byte 26 and byte 0 where a token starts: the input ends there
        TokenCase{"Ctrl-Z after a text run", "ab\x1a cd", {text("ab"), tokenEnd}},
        TokenCase{"byte 0 after a space run", "ab \0cd"s, {text("ab"), space(" "), tokenEnd}},
        TokenCase{"Ctrl-Z at the start", "\x1a<p>", {tokenEnd}},
        TokenCase{"byte 0 after a comment", "<!---->\0x"s, {tokenEnd}},
        // ...and inside a construct they end it, are consumed, and reading goes on
        TokenCase{"Ctrl-Z inside a comment", "<!-- a \x1a b -->x",
                  {space(" "), text("b"), space(" "), text("-->x"), tokenEnd}},
        TokenCase{"byte 0 inside a declaration", "<!DOC\0TYPE>x"s, {text("TYPE>x"), tokenEnd}},
        TokenCase{"Ctrl-Z inside a tag name", "<ab\x1a" "cd>x", {start("AB"), text("cd>x"), tokenEnd}},
        TokenCase{"byte 0 inside an attribute text", "<a href=x\0y>z"s,
                  {start("A", "href=x"), text("y>z"), tokenEnd}},
        TokenCase{"byte 0 inside quotes of an attribute text", "<a t=\"x\0y\">z"s,
                  {start("A", "t=\"x"), text("y\">z"), tokenEnd}},
        TokenCase{"Ctrl-Z inside an end tag", "</b\x1a" "c>", {end("B"), text("c>"), tokenEnd}},
        TokenCase{"Ctrl-Z right after '<' begins the name", "<\x1a" "b>x",
                  {start("\0B"s), text("x"), tokenEnd}},
        // The real end of the file ends every construct and stays ended
        TokenCase{"unclosed comment", "x<!-- abc", {text("x"), tokenEnd}},
        TokenCase{"unclosed declaration", "<!", {tokenEnd}},
        TokenCase{"unclosed quote", "<a href=\"x>y", {start("A", "href=\"x>y"), tokenEnd}},
        TokenCase{"unclosed end tag", "</b", {end("B"), tokenEnd}},
        TokenCase{"empty file", "", {tokenEnd}}),
    [](const testing::TestParamInfo<TokenCase>& info) {
      return "Case" + std::to_string(info.index);
    });

TEST(HtmlTokenizer, RunsNamesAndAttributesAreCutAt255BytesAndConsumedWhole) {
  std::string word(300, 'w');
  std::string name(300, 'n');
  std::string attributes = "a=\"" + std::string(300, 'v') + "\"";
  std::string spaces(300, ' ');
  std::string closing(300, 'e');
  std::vector<Token> tokens = tokensOf(word + spaces + "<" + name + " " + attributes + ">x</" +
                                       closing + ">y");
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[0], text(std::string(255, 'w')));
  EXPECT_EQ(tokens[1], space(std::string(255, ' ')));
  EXPECT_EQ(tokens[2], start(std::string(255, 'N'), attributes.substr(0, 255)));
  EXPECT_EQ(tokens[3], text("x"));
  EXPECT_EQ(tokens[4], end(std::string(255, 'E')));
  EXPECT_EQ(tokens[5], text("y"));
  EXPECT_EQ(tokens[6], tokenEnd);
}

TEST(HtmlTokenizer, TokensCrossTheReadBufferBoundaries) {
  // Tokens of every kind fall on both sides of several 8192-byte boundaries, and a comment
  // spans one with a byte 0 right behind it.
  std::string document;
  std::vector<Token> expected;
  for (int i = 0; document.size() < 3 * HtmlTokenizer::bufferSize; ++i) {
    std::string n = std::to_string(i);
    document += "<p id=" + n + ">w" + n + " </p>";
    expected.insert(expected.end(), {start("P", "id=" + n), text("w" + n), space(" "), end("P")});
  }
  constexpr std::size_t size = HtmlTokenizer::bufferSize;
  document += "<!--" + std::string((size - (document.size() + 4) % size) % size + size, 'c');
  ASSERT_EQ(document.size() % size, 0u);
  document += '\0';
  document += "tail";
  expected.insert(expected.end(), {text("tail"), tokenEnd});

  EXPECT_EQ(tokensOf(document), expected);
  TempFile file(document);
  HtmlTokenizer tokenizer;
  ASSERT_EQ(tokenizer.openHtml(file.path()), 0);
  EXPECT_EQ(tokensOf(tokenizer), expected);
}

TEST(HtmlTokenizer, AnyBytesMakeADocument) {
  // Random bytes, heavy in the characters that steer the tokenizer, always come to an end
  // with every token within its limits.
  std::mt19937 random(20240229);
  const char steering[] = {'<', '>', '!', '-', '/', '"', '=', ' ', '\n', '\r', '\0', 26, 'a'};
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 20000, '\0');
    for (char& c : bytes) {
      c = random() % 2 ? steering[random() % sizeof steering] : static_cast<char>(random());
    }
    HtmlTokenizer tokenizer;
    tokenizer.openHtmlBytes(bytes);
    std::size_t tokens = 0;
    while (tokenizer.nextToken() != TokenEnd) {
      ASSERT_LE(++tokens, bytes.size());  // every token consumes at least one byte
      ASSERT_LE(tokenizer.tokenText().size(), 255u);
      tokenizer.getAttribute("NAME");
    }
  }
}

// A run of text or white space is shown where it lies in the read buffer and copied only when
// asked for: what the view shows is always the token's text, also for runs that cross the
// buffer's end, and the text of the last token stays after the end and after closing.
TEST(HtmlTokenizer, TheViewOfATokenIsItsText) {
  std::mt19937 random(8192);
  const char steering[] = {'<', '>', '/', ' ', '\n', '\0', 26, 'a', 'b', '&'};
  for (int round = 0; round < 100; ++round) {
    std::string bytes(random() % 30000, '\0');
    for (char& c : bytes) {
      // Long runs of letters reach over the buffer's end now and then.
      c = random() % 3 ? 'x' : steering[random() % sizeof steering];
    }
    HtmlTokenizer viewed;
    HtmlTokenizer copied;
    viewed.openHtmlBytes(bytes);
    copied.openHtmlBytes(bytes);
    std::string last;
    for (;;) {
      TokenKind kind = viewed.nextToken();
      ASSERT_EQ(copied.nextToken(), kind);
      if (kind == TokenEnd) break;
      last = copied.tokenText().str();
      ASSERT_EQ(std::string(viewed.tokenView()), last);
    }
    EXPECT_EQ(viewed.tokenText().str(), last);
    viewed.closeHtml();
    EXPECT_EQ(std::string(viewed.tokenView()), last);
    EXPECT_EQ(viewed.tokenText().str(), last);
  }
}

// The bytes ahead of the current token are shown as they lie in the buffer, up to its end;
// skipping some of them is reading on after them, also onto a Ctrl-Z, which ends the document.
TEST(HtmlTokenizer, BufferedBytesCanBeSkipped) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<b>one two<i>x\x1Ay");
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  EXPECT_EQ(tokenizer.bufferedBytes(), "one two<i>x\x1Ay");
  EXPECT_EQ(tokenizer.bufferedBytes().data()[tokenizer.bufferedBytes().size()], '\0');
  tokenizer.skipBufferedBytes(5);
  EXPECT_EQ(tokenizer.bufferedBytes(), "wo<i>x\x1Ay");
  EXPECT_EQ(tokensOf(tokenizer), (std::vector<Token>{text("wo"), start("I", ""), text("x"),
                                                      tokenEnd}));
  EXPECT_EQ(tokenizer.bufferedBytes(), "");

  tokenizer.openHtmlBytes("<b>ab\x1A" "cd");
  tokenizer.nextToken();
  tokenizer.skipBufferedBytes(2);
  EXPECT_EQ(tokenizer.bufferedBytes(), "");
  EXPECT_EQ(tokenizer.nextToken(), TokenEnd);

  // The view ends with the buffer; the bytes behind it come with the tokens.
  std::string document = "<p>" + std::string(HtmlTokenizer::bufferSize, 'w');
  tokenizer.openHtmlBytes(document);
  tokenizer.nextToken();
  EXPECT_EQ(tokenizer.bufferedBytes().size(), HtmlTokenizer::bufferSize - 3);
  tokenizer.skipBufferedBytes(HtmlTokenizer::bufferSize - 4);
  ASSERT_EQ(tokenizer.nextToken(), TokenText);
  EXPECT_EQ(tokenizer.tokenText().str(), "wwww");
}

struct AttributeCase {
  std::string attributes;
  const char* name;
  std::string value;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
  *out << c.name << " in \"" << c.attributes << "\"";
}

class AttributeCases : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeCases, GetAttribute) {
  // A tag cut short by the end of the file keeps its attribute text exactly as written.
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<t " + GetParam().attributes);
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  ASSERT_EQ(std::string(tokenizer.tokenAttributes()), GetParam().attributes);
  EXPECT_EQ(tokenizer.getAttribute(GetParam().name).str(), GetParam().value);
  Text storage;
  EXPECT_EQ(tokenizer.attributeView(GetParam().name, storage), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    HtmlTokenizer, AttributeCases,
    testing::Values(
        AttributeCase{"href=x.htm#top name=t1", "HREF", "x.htm#top"},
        AttributeCase{"href=x.htm#top name=t1", "NAME", "t1"},
        AttributeCase{"href=x.htm#top name=t1", "NAM", ""},
        AttributeCase{"href=x.htm#top name=t1", "NAMES", ""},
        AttributeCase{"href = x", "HREF", ""},
        AttributeCase{"href=a\"b c\"d", "HREF", "ab cd"},
        AttributeCase{"name=a name=b", "NAME", "a"},
        AttributeCase{"alt='a b' x=1", "ALT", "'a"},
        AttributeCase{"alt='a b' x=1", "X", "1"},
        AttributeCase{"alt=\"a b", "ALT", "a b"},
        AttributeCase{"checked name=x", "NAME", "x"},
        AttributeCase{"NaMe=MiXed", "NAME", "MiXed"},
        AttributeCase{"name=", "NAME", ""},
        AttributeCase{"name=\"\" href=y", "HREF", "y"},
        AttributeCase{"a=\"x name=y\" name=z", "NAME", "z"},
        AttributeCase{"x=1\r\n\tname=v\t", "NAME", "v"},
        AttributeCase{"name=a=b", "NAME", "a=b"},
        AttributeCase{"src", "SRC", ""}));

TEST(HtmlTokenizer, OtherTokensHaveNoAttributes) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<a name=x>y");
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  ASSERT_EQ(tokenizer.getAttribute("NAME").str(), "x");
  ASSERT_EQ(tokenizer.nextToken(), TokenText);
  EXPECT_EQ(tokenizer.getAttribute("NAME").str(), "");
}

}  // namespace

namespace {

std::vector<Token> modernTokensOf(std::string_view bytes) {
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes(bytes);
  tokenizer.setReading(Reading::modern, SourceEncoding::utf8, true);
  return tokensOf(tokenizer);
}

class ModernTokenCases : public testing::TestWithParam<TokenCase> {};

TEST_P(ModernTokenCases, Tokenize) {
  EXPECT_EQ(modernTokensOf(GetParam().input), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    ModernReading, ModernTokenCases,
    testing::Values(
        TokenCase{"a byte order mark is no text", "\xEF\xBB\xBFx", {text("x"), tokenEnd}},
        TokenCase{"a slash ends the tag name", "<br/><hr />",
                  {start("BR", "/"), start("HR", "/"), tokenEnd}},
        TokenCase{"a single quote protects a '>'", "<img alt='a > b'>x",
                  {start("IMG", "alt='a > b'"), text("x"), tokenEnd}},
        TokenCase{"a quote inside a word protects nothing", "<p title=it's>x",
                  {start("P", "title=it's"), text("x"), tokenEnd}},
        TokenCase{"an end tag's name ends at white space", "</a >x</p\n>",
                  {end("A"), text("x"), end("P"), tokenEnd}},
        TokenCase{"a '<' that begins no tag is text", "a < b <3",
                  {text("a"), space(" "), text("<"), space(" "), text("b"), space(" "),
                   text("<3"), tokenEnd}},
        TokenCase{"script content is skipped to its end tag",
                  "<script>if (a<b && c>d) x = \"</p>\";</scriptx></SCRIPT >y",
                  {start("SCRIPT"), end("SCRIPT"), text("y"), tokenEnd}},
        TokenCase{"style and template content too",
                  "<style>p{}</style><template><p>t</p></template>z",
                  {start("STYLE"), end("STYLE"), start("TEMPLATE"), end("TEMPLATE"), text("z"),
                   tokenEnd}},
        TokenCase{"an unclosed script runs to the end", "<script>x<y", {start("SCRIPT"), tokenEnd}},
        TokenCase{"an XML declaration shows nothing", "<?xml version=\"1.0\"?>\n<p>",
                  {space("\n"), start("P"), tokenEnd}},
        TokenCase{"</> shows nothing", "a</>b", {text("a"), text("b"), tokenEnd}},
        // Byte 26 and byte 0 inside a tag end it, are consumed, and reading goes on
        TokenCase{"Ctrl-Z inside a tag name", "<ab\x1a" "cd>x",
                  {start("AB"), text("cd>x"), tokenEnd}},
        TokenCase{"byte 0 before the attribute text", "<p \0x>y"s,
                  {start("P"), text("x>y"), tokenEnd}},
        TokenCase{"Ctrl-Z after an end tag's name", "</b \x1a" "c>",
                  {end("B"), text("c>"), tokenEnd}}));

// Where the kept attribute text ends in a pair, or just before or after one, its value is what
// reading the pairs of the kept text gives.
TEST(HtmlTokenizer, ModernValuesNearTheEndOfTheKeptTextAreThoseOfTheKeptText) {
  const std::size_t limit = HtmlTokenizer::modernAttributeLimit;
  for (std::size_t padding = limit - 16; padding <= limit + 2; ++padding) {
    const std::string attributes = "class=\"" + std::string(padding, 'c') + "\" id=\"abc\"";
    HtmlTokenizer tokenizer;
    tokenizer.openHtmlBytes("<p " + attributes + ">");
    tokenizer.setReading(Reading::modern);
    ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
    for (std::string_view name : {"ID", "CLASS"}) {
      std::string_view all = findModernAttribute(tokenizer.tokenAttributes(), name);
      EXPECT_EQ(tokenizer.getAttribute(name).str(), std::string(all.substr(0, 255)))
          << name << " after " << padding;
      Text storage;
      EXPECT_EQ(tokenizer.attributeView(name, storage), all.substr(0, 255))
          << name << " after " << padding;
    }
  }
}

TEST(HtmlTokenizer, ModernAttributeTextHoldsMoreThan255Bytes) {
  std::string attributes = "class=\"" + std::string(300, 'c') + "\" href=\"b.htm\"";
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<a " + attributes + ">");
  tokenizer.setReading(Reading::modern);
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  EXPECT_EQ(std::string(tokenizer.tokenAttributes()), attributes);
  EXPECT_EQ(tokenizer.getAttribute("HREF").str(), "b.htm");
  EXPECT_EQ(tokenizer.getAttribute("CLASS").size(), 255u);
}

// The scan of a modern tag notes where its '=' stand, and a look-up that finds no name before
// any of them gives no value without reading the pairs: random attribute texts of the bytes
// that matter (quotes, '=', '/', white space with FF, names that end in "id") give what reading
// all their pairs as HTML5 does gives, in a tag within the buffer and in one across its end.
TEST(HtmlTokenizer, ModernAttributeLookUpsAgreeWithReadingEveryPair) {
  const std::string bytes = "iIdDa=\"' '/\t\fxh=";
  std::mt19937 random(7);
  // Beside random texts, ones where a '=' right after a quoted value begins a name, and the
  // quote after it is part of that name, not the start of a value that hides "id=".
  // So are names without a value before a pair of their name, and values left open.
  const std::vector<std::string> chosen = {"a=\"x\"=\" id=v\"", "a='x'=' id=v'", "/=\" id=v\"",
                                           "id a=\"x\" id=\"y\"", "a=\"x\" id/id=\"y\"",
                                           "a=\"x\" id=\"y", "a=\"x\"id=\"y\"", "id=>"};
  int withValue = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    std::string attributes;
    for (int n = static_cast<int>(random() % 24); n > 0; --n) attributes += bytes[random() % bytes.size()];
    if (trial < static_cast<int>(chosen.size())) attributes = chosen[static_cast<std::size_t>(trial)];
    const std::string tag = "<p " + attributes + ">";
    for (std::size_t before : {std::size_t{0}, HtmlTokenizer::bufferSize - 6}) {
      HtmlTokenizer tokenizer;
      tokenizer.openHtmlBytes(std::string(before, 'f') + tag + "t");
      tokenizer.setReading(Reading::modern);
      if (before > 0) {
        ASSERT_EQ(tokenizer.nextToken(), TokenText);
      }
      if (tokenizer.nextToken() != TokenStartTag) continue;  // a '>' in the text ended the tag
      for (std::string_view name : {"ID", "D", "A", "XH"}) {
        std::string_view all = findModernAttribute(tokenizer.tokenAttributes(), name);
        withValue += all.empty() ? 0 : 1;
        ASSERT_EQ(tokenizer.getAttribute(name).str(), std::string(all))
            << name << " in [" << attributes << "] after " << before;
        Text storage;
        ASSERT_EQ(tokenizer.attributeView(name, storage), all)
            << name << " in [" << attributes << "] after " << before;
        if (!all.empty()) {
          ASSERT_TRUE(tokenizer.mayHaveValue(name)) << name << " in [" << attributes << "]";
        }
      }
    }
  }
  EXPECT_GT(withValue, 1000);  // the values were not all empty
}

// A STYLE element's text is kept as it is, up to its end tag, wherever the buffer ends: false
// ends, other bytes 0 in it and all; SCRIPT keeps none, and the next STYLE begins again.
TEST(HtmlTokenizer, StyleTextIsKeptWhole) {
  const std::string css = "ol { list-style: lower-alpha } </p></st</styles></styl" +
                          std::string(HtmlTokenizer::bufferSize, 'x') + "<";
  HtmlTokenizer tokenizer;
  tokenizer.openHtmlBytes("<style>" + css + "</Style ><script>a</script><style></style>");
  tokenizer.setReading(Reading::modern);
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  ASSERT_EQ(tokenizer.nextToken(), TokenEndTag);
  EXPECT_EQ(tokenizer.tokenText().str(), "STYLE");
  EXPECT_EQ(std::string(tokenizer.rawText()), css);
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  ASSERT_EQ(tokenizer.nextToken(), TokenEndTag);
  EXPECT_EQ(std::string(tokenizer.rawText()), css);  // a script's text is not kept
  ASSERT_EQ(tokenizer.nextToken(), TokenStartTag);
  ASSERT_EQ(tokenizer.nextToken(), TokenEndTag);
  EXPECT_EQ(std::string(tokenizer.rawText()), "");
}

// The name and the attribute text of a start tag are read where they lie in the read buffer:
// a tag that crosses the buffer's end (into a full buffer or the short last one), or whose '>'
// is the buffer's last byte (the buffer is filled again right after it), still gives its whole
// name and attribute text, in both readings, and the last ones stay after closing.
TEST(HtmlTokenizer, AttributeTextIsWholeWhereverTheTagLies) {
  const std::string longValue(300, 'v');
  for (Reading reading : {Reading::classic, Reading::modern}) {
    const std::size_t limit = reading == Reading::modern ? HtmlTokenizer::modernAttributeLimit
                                                         : HtmlTokenizer::classicAttributeLimit;
    for (const std::string& attributes :
         {std::string("href=\"x>y.htm\" title='t' id=q"), "class=\"" + longValue + "\" id=w"}) {
      const std::string tag = "<section " + attributes + ">";
      const std::string kept = attributes.substr(0, limit);
      for (std::size_t before = HtmlTokenizer::bufferSize - tag.size() - 2;
           before <= HtmlTokenizer::bufferSize + 1; ++before) {
        for (const std::string& after : {std::string(9000, 't'), std::string("t")}) {
          HtmlTokenizer tokenizer;
          tokenizer.openHtmlBytes(std::string(before, 'f') + tag + after);
          tokenizer.setReading(reading);
          ASSERT_EQ(tokenizer.nextToken(), TokenText);
          ASSERT_EQ(tokenizer.nextToken(), TokenStartTag) << before;
          EXPECT_EQ(tokenizer.tokenText().str(), "SECTION") << before;
          EXPECT_EQ(std::string(tokenizer.tokenAttributes()), kept) << before;
          // The id comes last: a classic page's cut drops it from the long text.
          EXPECT_EQ(tokenizer.getAttribute("ID").str(),
                    kept == attributes ? attributes.substr(attributes.size() - 1) : "")
              << before;
          tokenizer.closeHtml();
          EXPECT_EQ(std::string(tokenizer.tokenAttributes()), kept) << before;
        }
      }
    }
  }
}

// A modern page's runs of text and white space are whole however long they are: in the read
// buffer, past its end, and after a '<' that begins no tag. A classic run says it was cut.
TEST(HtmlTokenizer, ModernRunsAreWholeAndClassicRunsSayTheyWereCut) {
  const std::string longWord(300, 'w');
  const std::string pastBuffer(HtmlTokenizer::bufferSize + 100, 'p');
  const std::string spaces(300, ' ');
  const std::string digits(300, '9');
  const std::string document = longWord + spaces + "<b>" + pastBuffer + "<" + digits + "<i>x";
  struct Expected {
    TokenKind kind;
    std::string modern;  // the view of the modern token
    bool classicCut;     // the classic token of the same place was cut
  };
  const Expected expected[] = {
      {TokenText, longWord, true},      {TokenSpace, spaces, true},
      {TokenStartTag, "B", false},      {TokenText, pastBuffer, true},
      {TokenText, "<" + digits, false},   {TokenStartTag, "I", false},
      {TokenText, "x", false},
  };
  HtmlTokenizer modern;
  modern.openHtmlBytes(document);
  modern.setReading(Reading::modern);
  for (const Expected& e : expected) {
    ASSERT_EQ(modern.nextToken(), e.kind) << e.modern.substr(0, 10);
    EXPECT_EQ(std::string(modern.tokenView()), e.modern);
    EXPECT_EQ(modern.tokenText().str(), e.modern.substr(0, 255));
    EXPECT_FALSE(modern.tokenCut());
  }
  EXPECT_EQ(modern.nextToken(), TokenEnd);

  HtmlTokenizer classic;
  classic.openHtmlBytes(longWord + spaces + "<b>" + pastBuffer + " x");
  for (const Expected& e : {expected[0], expected[1], expected[2], expected[3]}) {
    ASSERT_EQ(classic.nextToken(), e.kind);
    EXPECT_EQ(classic.tokenView().size(), e.modern.size() < 255 ? e.modern.size() : 255u);
    EXPECT_EQ(classic.tokenCut(), e.classicCut);
  }
  EXPECT_EQ(classic.nextToken(), TokenSpace);
  EXPECT_EQ(classic.nextToken(), TokenText);
  EXPECT_FALSE(classic.tokenCut());
}

// An end tag's name is read in the buffer too, wherever it lies.
TEST(HtmlTokenizer, EndTagNamesAreWholeWhereverTheTagLies) {
  const std::string tag = "</section class=x>";
  for (std::size_t before = HtmlTokenizer::bufferSize - tag.size() - 2;
       before <= HtmlTokenizer::bufferSize + 1; ++before) {
    for (const std::string& after : {std::string(9000, 't'), std::string("t")}) {
      HtmlTokenizer tokenizer;
      tokenizer.openHtmlBytes(std::string(before, 'f') + tag + after);
      tokenizer.setReading(Reading::modern);
      ASSERT_EQ(tokenizer.nextToken(), TokenText);
      ASSERT_EQ(tokenizer.nextToken(), TokenEndTag) << before;
      EXPECT_EQ(tokenizer.tokenText().str(), "SECTION") << before;
      ASSERT_EQ(tokenizer.nextToken(), TokenText) << before;
      EXPECT_EQ(tokenizer.tokenText().str(), after.substr(0, 255)) << before;
    }
  }
}

// A modern tag's name is cut at 255 bytes and read whole, the bytes after the cut dropped,
// whether it fills the token right before the byte that ends it or goes on past the read
// buffer's end.
TEST(HtmlTokenizer, ModernNamesAreCutAt255BytesWhereverTheyLie) {
  for (std::size_t length : {1u, 254u, 255u, 256u, 300u}) {
    const std::string name = "h" + std::string(length - 1, 'x');
    const std::string upper = "H" + std::string(length - 1, 'X');
    for (const std::string& tag : {"<" + name + " id=a>", "<" + name + ">", "</" + name + ">"}) {
      for (std::size_t before : {std::size_t{0}, HtmlTokenizer::bufferSize - tag.size() + 1,
                                 HtmlTokenizer::bufferSize - 4}) {
        HtmlTokenizer tokenizer;
        tokenizer.openHtmlBytes(std::string(before, 'f') + tag + "t");
        tokenizer.setReading(Reading::modern);
        if (before > 0) {
          ASSERT_EQ(tokenizer.nextToken(), TokenText);
        }
        ASSERT_EQ(tokenizer.nextToken(), tag[1] == '/' ? TokenEndTag : TokenStartTag);
        EXPECT_EQ(tokenizer.tokenText().str(), upper.substr(0, 255)) << tag << before;
        EXPECT_EQ(tokenizer.tokenView(), upper.substr(0, 255)) << tag << before;
        if (tag.find(" id=a") != std::string::npos) {
          EXPECT_EQ(tokenizer.tokenAttributes(), "id=a") << length << " " << before;
        }
        ASSERT_EQ(tokenizer.nextToken(), TokenText) << tag << before;
        EXPECT_EQ(tokenizer.tokenText().str(), "t") << tag << before;
      }
    }
  }
}

TEST(HtmlTokenizer, SurveyReadsAsFarAsNeededAndStartsAgain) {
  std::string document = "<p>caf\xC3\xA9 " + std::string(3 * HtmlTokenizer::bufferSize, 'x');
  TempFile file(document);
  HtmlTokenizer tokenizer;
  ASSERT_EQ(tokenizer.openHtml(file.path()), 0);
  InputSurvey survey = tokenizer.surveyInput();
  EXPECT_EQ(survey.start, document.substr(0, kReadingWindow));
  EXPECT_TRUE(survey.validUtf8);
  EXPECT_TRUE(survey.multiByte);
  EXPECT_EQ(tokenizer.nextToken(), TokenStartTag);
  EXPECT_EQ(tokenizer.tokenText().str(), "P");

  // A Latin-1 byte at the very end is found too.
  TempFile latin(document + "\xE9");
  ASSERT_EQ(tokenizer.openHtml(latin.path()), 0);
  EXPECT_FALSE(tokenizer.surveyInput().validUtf8);
  // A Latin-1 byte in the first buffer settles it there: what the survey read is read again
  // from that buffer, and the file goes on after it.
  std::string early = "<p>caf\xE9 " + std::string(kReadingWindow, 'y') + " <b>" +
                      std::string(2 * HtmlTokenizer::bufferSize, 'z') + " end";
  TempFile earlyFile(early);
  ASSERT_EQ(tokenizer.openHtml(earlyFile.path()), 0);
  survey = tokenizer.surveyInput();
  EXPECT_EQ(survey.start, early.substr(0, kReadingWindow));
  EXPECT_FALSE(survey.validUtf8);
  EXPECT_EQ(tokensOf(tokenizer), tokensOf(early));
  tokenizer.openHtmlBytes("plain");
  survey = tokenizer.surveyInput();
  EXPECT_TRUE(survey.validUtf8);
  EXPECT_FALSE(survey.multiByte);
  EXPECT_EQ(tokensOf(tokenizer), (std::vector<Token>{text("plain"), tokenEnd}));
}

}  // namespace
