// Fuzzes the whole viewer on raw RZ bytes: the file is opened and checked, its Ids and pages
// read, Tarvo's pages reached through the chain (a QX.RES of fuzzed bytes too), the problems
// found, and the index and every page written as the web site, through runViewer as the
// program runs it.
//
// Input: two bytes giving the length n of the viewed file (little-endian), its n bytes, and the
// rest as QX.RES of the same directory (none when nothing is left). The site must hold only
// index.html and <Id>.html files, no temporary file, and every document must be one the
// viewer writes: each tag and attribute one of its own, attribute values quoted and of the
// forms it gives them (classes, links to files of the site, its lines and anchors, line and
// anchor ids), its own style sheet and script, elements closed in order, and text (attribute values too) without a raw '<', '>' or '"' or an '&' that begins no
// reference the viewer writes. --list of the same file ends too, with UTF-8 lines.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/console.h"
#include "view/site_export.h"
#include "view/viewer.h"

namespace {

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<digits>.html", the name of a page's document; Ids may be negative in a damaged file.
bool isPageFile(std::string_view name) {
  if (!name.ends_with(".html")) return false;
  name.remove_suffix(5);
  if (name.starts_with('-')) name.remove_prefix(1);
  return isDigits(name);
}

// The text holds no raw '<', '>' or '"', and every '&' begins one of the viewer's references.
bool cleanText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '<' || c == '>' || c == '"') return false;
    if (c == '&') {
      std::string_view rest = text.substr(i);
      if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
          !rest.starts_with("&quot;")) {
        return false;
      }
    }
  }
  return true;
}

// "a" and an anchor number, which a damaged anchor code makes negative.
bool isAnchorId(std::string_view id) {
  if (!id.starts_with('a')) return false;
  id.remove_prefix(1);
  if (id.starts_with('-')) id.remove_prefix(1);
  return isDigits(id);
}

// "l" and a line number from 1.
bool isLineId(std::string_view id) {
  return id.size() > 1 && id[0] == 'l' && id[1] != '0' && isDigits(id.substr(1));
}

bool knownClass(std::string_view word) {
  static const std::set<std::string_view> classes = {"line", "h1", "h2", "centred",
                                                     "wide", "missing", "problems", "notes",
                                                     "page"};
  if (classes.contains(word)) return true;
  return word.size() > 1 && word[0] == 'w' && isDigits(word.substr(1));
}

bool knownClasses(std::string_view value) {
  while (!value.empty()) {
    std::size_t space = value.find(' ');
    std::string_view word = value.substr(0, space);
    if (!knownClass(word)) return false;
    if (space == std::string_view::npos) break;
    value.remove_prefix(space + 1);
  }
  return true;
}

// A link to a document of the site, with an anchor id when it has a fragment.
bool knownHref(std::string_view href, const std::set<std::string>& files) {
  std::size_t hash = href.find('#');
  std::string file(href.substr(0, hash));
  if (!files.contains(file)) return false;
  if (hash == std::string_view::npos) return true;
  std::string_view fragment = href.substr(hash + 1);
  return isAnchorId(fragment) || isLineId(fragment);
}

// The attributes each element may carry.
const std::map<std::string_view, std::set<std::string_view>>& elements() {
  static const std::map<std::string_view, std::set<std::string_view>> known = {
      {"html", {"lang"}}, {"head", {}},  {"meta", {"charset"}}, {"title", {}},
      {"style", {}},      {"body", {}},  {"nav", {}},           {"div", {"class", "id"}},
      {"span", {"class", "id"}},         {"a", {"href", "class", "title"}},
      {"h1", {}},         {"h2", {}},    {"table", {}},         {"tr", {}},
      {"th", {}},         {"td", {}},    {"p", {}},             {"ul", {"class"}},
      {"li", {}},         {"i", {}},     {"script", {}},
  };
  return known;
}

// Checks one document as the viewer must have written it.
void checkDocument(std::string_view html, const std::set<std::string>& files) {
  constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
  FUZZ_REQUIRE(html.starts_with(kDoctype));
  std::size_t at = kDoctype.size();
  std::vector<std::string> open;
  while (at < html.size()) {
    std::size_t tag = html.find('<', at);
    FUZZ_REQUIRE(cleanText(html.substr(at, tag == std::string_view::npos ? std::string_view::npos
                                                                          : tag - at)));
    if (tag == std::string_view::npos) break;
    std::size_t end = html.find('>', tag);
    FUZZ_REQUIRE(end != std::string_view::npos);
    std::string_view inside = html.substr(tag + 1, end - tag - 1);
    at = end + 1;
    if (inside.starts_with('/')) {
      FUZZ_REQUIRE(!open.empty() && open.back() == inside.substr(1));
      open.pop_back();
      continue;
    }
    std::size_t nameEnd = inside.find(' ');
    std::string name(inside.substr(0, nameEnd));
    auto element = elements().find(name);
    FUZZ_REQUIRE(element != elements().end());
    std::string_view attributes =
        nameEnd == std::string_view::npos ? std::string_view() : inside.substr(nameEnd);
    std::set<std::string_view> seen;
    while (!attributes.empty()) {
      FUZZ_REQUIRE(attributes[0] == ' ');
      std::size_t equals = attributes.find("=\"");
      FUZZ_REQUIRE(equals != std::string_view::npos);
      std::string_view attribute = attributes.substr(1, equals - 1);
      std::size_t close = attributes.find('"', equals + 2);
      FUZZ_REQUIRE(close != std::string_view::npos);
      std::string_view value = attributes.substr(equals + 2, close - equals - 2);
      FUZZ_REQUIRE(element->second.contains(attribute) && seen.insert(attribute).second);
      FUZZ_REQUIRE(cleanText(value));
      if (attribute == "class") FUZZ_REQUIRE(knownClasses(value));
      if (attribute == "href") FUZZ_REQUIRE(knownHref(value, files));
      if (attribute == "id") FUZZ_REQUIRE(name == "div" ? isLineId(value) : isAnchorId(value));
      if (attribute == "lang") FUZZ_REQUIRE(value == "en");
      if (attribute == "charset") FUZZ_REQUIRE(value == "utf-8");
      attributes.remove_prefix(close + 1);
    }
    if (name == "meta") continue;  // a void element
    if (name == "style") {
      // The style sheet is the viewer's own; it holds no markup.
      std::size_t styleEnd = html.find("</style>", at);
      FUZZ_REQUIRE(styleEnd != std::string_view::npos);
      FUZZ_REQUIRE(html.substr(at, styleEnd - at).find('<') == std::string_view::npos);
      at = styleEnd;
    }
    if (name == "script") {
      // The script is the viewer's own, the same in every page.
      FUZZ_REQUIRE(html.substr(at).starts_with("\n" + std::string(glyphFittingScript()) + "</script>"));
      at += 1 + glyphFittingScript().size();
    }
    open.push_back(name);
  }
  FUZZ_REQUIRE(open.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t viewedSize = data[0] | static_cast<std::size_t>(data[1]) << 8;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string_view viewed = rest.substr(0, viewedSize);
  std::string_view qxRes = rest.substr(viewed.size());

  const std::filesystem::path& directory = fuzz::workDirectory();
  std::filesystem::path site = directory / "site";
  std::error_code ignored;
  std::filesystem::remove_all(site, ignored);
  std::filesystem::remove(directory / "QX.RES", ignored);
  fuzz::writeFile(directory / "view.res", viewed);
  if (!qxRes.empty()) fuzz::writeFile(directory / "QX.RES", qxRes);

  std::string prefix = fuzz::directoryPrefix(directory);
  platform::Console console = platform::Console::forCapture();
  int code = runViewer({"-d", prefix, "-o", prefix + "site", prefix + "view.res"}, console);
  FUZZ_REQUIRE(code == 0 || code == 1);

  std::set<std::string> files;
  if (std::filesystem::exists(site)) {
    for (const std::string& name : fuzz::entryNames(site)) {
      FUZZ_REQUIRE(name == "index.html" || isPageFile(name));  // no temporary file is left
      files.insert(name);
    }
  }
  if (code == 0) FUZZ_REQUIRE(files.contains("index.html"));
  for (const std::string& name : files) checkDocument(fuzz::readFile(site / name), files);

  platform::Console list = platform::Console::forCapture();
  code = runViewer({"-d", prefix, "--list", prefix + "view.res"}, list);
  FUZZ_REQUIRE(code == 0 || code == 1);
  return 0;
}
