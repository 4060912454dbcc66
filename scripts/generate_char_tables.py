#!/usr/bin/python3
"""Writes the character tables of the modern HTML reading into src/html, and the UTF-8 form of
code page 437 into src/platform.

    generate_char_tables.py [--output DIR]   write the tables (default: the project's src; each
                                             goes into its folder below DIR)
    generate_char_tables.py --check          write them into a temporary directory and compare
                                             them byte for byte with the checked-in files

Every table comes from a well-kept source, never from hand-typed data:

- named_references_table.cpp: the HTML5 named character references (Python's
  html.entities.html5), names sorted by byte value, each with its one or two code points, and
  an index of them by a hash of their names.
- windows1252_table.cpp: what the bytes 0x80..0x9F stand for in windows-1252 (Python's cp1252
  codec); the five bytes it leaves undefined stand for the C1 control of the same number.
- cp437_table.cpp: what a code point from U+00A0 on becomes in code page 437, one string of
  bytes per code point, found in this order:
    1. the code page 437 byte of that character (Python's cp437 codec; U+00A0 is 0xFF);
    2. the forms of OVERRIDES, where a short ASCII form reads better than unidecode's (or,
       for the pilcrow, nothing);
    3. the compatibility form (Unicode NFKC, from unicodedata) when each of its characters is
       ASCII or in code page 437 (Ω OHM SIGN gives Ω, ℃ gives °C, a full-width A gives A), or
       the code page 437 character whose compatibility form is this one (μ gives µ);
    4. format characters (soft hyphen, zero-width space, byte order mark ...) and enclosing
       marks give nothing;
    5. the ASCII transliteration of Debian's python3-unidecode;
    6. combining marks that unidecode leaves out give nothing;
    7. for the rest, which unidecode leaves out too: the short transliteration of Markus
       Kuhn's transtab (Debian's python3-translitcodec) when each of its characters is ASCII
       or in code page 437 (✓ and ✔ give √, ☺ gives :-), ✗ gives X), else the Hepburn
       romaji of Debian's ruby-romkan (ー, the prolonged sound mark, gives -); anything else
       gives '?'.
  The control characters below U+00A0 are the decoder's to handle and are not in the table.
  Chinese, Japanese and Korean ideographs and syllables (and Yi) are left out: unidecode reads
  each one alone as a Mandarin or Korean syllable, which makes no readable text in code page
  437, and they would be most of the table; they give '?'.

- platform/code_page_437.cpp: the UTF-8 form of each byte 128..255 of code page 437 (Python's
  cp437 codec), for the console and the viewer, which show Tarvo's text on UTF-8 terminals
  and web pages.

- html/charset_labels_table.cpp: the labels by which HTML names character sets (the WHATWG
  Encoding Standard's, from Debian's python3-webencodings), each with its encoding's name.

Run it with Debian's /usr/bin/python3, where python3-unidecode, python3-translitcodec,
python3-webencodings and ruby-romkan are installed (scripts/install-tools installs them). The
versions of Python's Unicode data and of each package are written into the files, so a change
of any shows up as a difference in the check.
"""

import argparse
import filecmp
import html.entities
import os
import re
import sys
import tempfile
import textwrap
import unicodedata

try:
    import translitcodec
    import unidecode
    import webencodings
except ImportError as missing:
    sys.exit("generate_char_tables.py: the Python module %s is missing (scripts/install-tools "
             "installs it); run with Debian's /usr/bin/python3" % missing.name)

# Ruby/Romkan's kana to romaji tables, which Debian's ruby-romkan installs as Ruby source.
ROMKAN = "/usr/lib/ruby/vendor_ruby/romkan.rb"
ROMKAN_VERSION = "/usr/lib/ruby/vendor_ruby/romkan/version.rb"

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
# Each table's file, as a path below src.
FILES = ("html/named_references_table.cpp", "html/windows1252_table.cpp", "html/cp437_table.cpp",
         "html/charset_labels_table.cpp", "platform/code_page_437.cpp")

# Where a short ASCII form reads better than unidecode's (which gives "(tm)" for ™ and "-" for
# every arrow). The typographic quotes, dashes, ellipsis and euro sign are listed too, so that
# these forms hold whatever unidecode gives.
OVERRIDES = {
    0x2018: "'", 0x2019: "'", 0x201A: "'", 0x201B: "'",
    0x201C: '"', 0x201D: '"', 0x201E: '"', 0x201F: '"',
    0x2013: "-", 0x2014: "--", 0x2026: "...", 0x20AC: "EUR", 0x2122: "(TM)",
    0x2190: "<-", 0x2192: "->", 0x2194: "<->",
    0x21D0: "<=", 0x21D2: "=>", 0x21D4: "<=>",
    # The pilcrow is in code page 437 only as byte 20, which text never gives, and unidecode's
    # "P" reads as a letter: generated manuals put one behind every heading, as the mark of
    # its link ("OptionsP"). It carries no word, so it gives nothing.
    0x00B6: "",
}

# Blocks of ideographs and syllables that get no transliteration (see above).
LEFT_OUT = (
    (0x2E80, 0x2FE0),  # CJK radicals, Kangxi radicals
    (0x3400, 0x4DC0),  # CJK unified ideographs extension A
    (0x4E00, 0xA000),  # CJK unified ideographs
    (0xA000, 0xA4D0),  # Yi syllables and radicals
    (0xAC00, 0xD7B0),  # Hangul syllables
    (0xF900, 0xFB00),  # CJK compatibility ideographs
)

FIRST_IN_TABLE = 0xA0


def header(what, sources):
    text = "Generated by scripts/generate_char_tables.py from %s; do not edit." % sources
    return "".join(("// %s" % line).rstrip() + "\n"
                   for line in [what, ""] + textwrap.wrap(text, 96))


def cpp_string(data):
    """A C++ string literal of these bytes: printable ASCII as it is, the rest as octal."""
    out = []
    for byte in data:
        if byte in (ord('"'), ord("\\")):
            out.append("\\" + chr(byte))
        elif 32 <= byte < 127 and byte != ord("?"):  # '?' never starts a trigraph
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def pooled_lines(data, width=96):
    """A long string literal as several adjacent literals of at most width bytes each."""
    return ["    " + cpp_string(data[i:i + width]) for i in range(0, len(data), width)] or ['    ""']


def number_lines(numbers, per_line=16):
    return ["    " + ", ".join(str(n) for n in numbers[i:i + per_line]) + ","
            for i in range(0, len(numbers), per_line)]


def name_hash(name):
    """FNV-1a of the name's bytes, as nextNameHash makes it."""
    h = 2166136261
    for byte in name.encode("ascii"):
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h


def name_slots(names):
    """The entries by the hashes of their names in open addressing, as findNamedReference reads
    them: a power of two of slots, at least three for every name; an entry goes into the slot
    of its hash, or the first free one after it; a free slot holds 0xFFFF."""
    size = 1
    while size < 3 * len(names):
        size *= 2
    slots = [0xFFFF] * size
    for number, name in enumerate(names):
        slot = name_hash(name) & (size - 1)
        while slots[slot] != 0xFFFF:
            slot = (slot + 1) & (size - 1)
        slots[slot] = number
    return slots


def named_references():
    entries = sorted(html.entities.html5.items(), key=lambda item: item[0].encode("ascii"))
    names = b"".join(name.encode("ascii") for name, _ in entries)
    assert len(names) < 65536
    legacy = [name for name, _ in entries if not name.endswith(";")]
    lines = [header("The HTML5 named character references, sorted by name.",
                    "Python %d.%d's html.entities.html5" % sys.version_info[:2]),
             '#include "html/char_tables.h"', "", "namespace {", "",
             "constexpr char names[] ="]
    lines += pooled_lines(names)
    lines[-1] += ";"
    lines += ["", "constexpr NamedReference references[] = {"]
    offset = 0
    for name, value in entries:
        points = [ord(c) for c in value] + [0]
        assert len(value) in (1, 2)
        lines.append("    {%d, %d, {0x%X, 0x%X}},  // %s" % (offset, len(name), points[0],
                                                           points[1], name))
        offset += len(name)
    lines += ["};", ""]
    slots = name_slots([name for name, _ in entries])
    lines += ["// The entries by the hashes of their names.",
              "constexpr std::uint16_t slots[] = {"] + number_lines(slots, 16) + ["};", ""]
    lines += ["}  // namespace", "",
              "const std::string_view namedReferenceNames(names, sizeof names - 1);",
              "const std::span<const NamedReference> namedReferences(references);",
              "const std::span<const std::uint16_t> namedReferenceSlots(slots);",
              "const std::size_t longestNamedReference = %d;" % max(len(n) for n, _ in entries),
              "const std::size_t longestLegacyReference = %d;" % max(len(n) for n in legacy),
              ""]
    return "\n".join(lines)


def windows1252():
    points = []
    for byte in range(0x80, 0xA0):
        try:
            points.append(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            points.append(byte)
    lines = [header("What the bytes 0x80..0x9F stand for in windows-1252.",
                    "Python %d.%d's cp1252 codec (an undefined byte stands for the C1 control "
                    "of its number)" % sys.version_info[:2]),
             '#include "html/char_tables.h"', "",
             "const std::array<char16_t, 32> windows1252High = {"]
    lines += ["    " + ", ".join("0x%04X" % p for p in points[i:i + 8]) + ","
              for i in range(0, 32, 8)]
    lines += ["};", ""]
    return "\n".join(lines)


class Cp437Forms:
    """What code points become in code page 437, by the rules above."""

    def __init__(self):
        self.direct = {}
        for byte in range(0x80, 0x100):
            self.direct[ord(bytes([byte]).decode("cp437"))] = bytes([byte])
        # A code point whose compatibility form is a code page 437 character's (μ for µ).
        self.aliases = {}
        for point, data in self.direct.items():
            form = unicodedata.normalize("NFKC", chr(point))
            if len(form) == 1 and ord(form) >= 0x80 and ord(form) not in self.direct:
                self.aliases[ord(form)] = data
        # The romaji of each kana that Romkan reads alone (its Hepburn table also holds
        # sequences such as きゃ, which no single code point is).
        self.romaji = {ord(kana): roma for kana, roma in romkan_hepburn().items()
                       if len(kana) == 1}

    def _in_cp437(self, text):
        out = b""
        for c in text:
            if 32 <= ord(c) < 127:
                out += c.encode("ascii")
            elif ord(c) in self.direct:
                out += self.direct[ord(c)]
            else:
                return None
        return out

    def form(self, point):
        """The bytes of a code point from FIRST_IN_TABLE on, or None when it has no form."""
        if 0xD800 <= point < 0xE000 or point > 0x10FFFF or \
                any(a <= point < b for a, b in LEFT_OUT):
            return None
        c = chr(point)
        category = unicodedata.category(c)
        if point in self.direct:
            return self.direct[point]
        if point in OVERRIDES:
            return OVERRIDES[point].encode("ascii")
        if point in self.aliases:
            return self.aliases[point]
        compatible = unicodedata.normalize("NFKC", c)
        if compatible != c and self._in_cp437(compatible) is not None:
            return self._in_cp437(compatible)
        if category in ("Cf", "Me"):
            return b""
        text = unidecode.unidecode(c)
        # Line and paragraph separators come out as LF: a space is what a reader sees.
        text = "".join(ch if 32 <= ord(ch) < 127 else " " for ch in text)
        if text:
            return text.encode("ascii")
        if category == "Mn":
            return b""
        # Signs that unidecode leaves out (check marks, stars, crosses ...): transtab's short
        # form, a character of code page 437 or ASCII, where it has one.
        transliterated = translitcodec.short_table.get(point)
        if transliterated and transliterated != c and self._in_cp437(transliterated):
            return self._in_cp437(transliterated)
        if point in self.romaji:
            return self.romaji[point].encode("ascii")
        return None

    def encode(self, text):
        """A text in code page 437 as the program writes it: TAB, LF, FF and CR as a space,
        the other control characters dropped, '?' for a code point without a form."""
        out = bytearray()
        for c in text:
            point = ord(c)
            if point < 0x20 or 0x7F <= point < 0xA0:
                if c in "\t\n\f\r":
                    out += b" "
            elif point < 0x80:
                out.append(point)
            else:
                form = self.form(point)
                out += b"?" if form is None else form
        return bytes(out)


def romkan_hepburn():
    """Romkan's Hepburn table, kana -> romaji: the pairs of words of the Ruby string HEPBURNTAB
    in romkan.rb."""
    try:
        with open(ROMKAN, encoding="utf-8") as f:
            source = f.read()
    except OSError:
        sys.exit("generate_char_tables.py: %s is missing (Debian's ruby-romkan; scripts/"
                 "install-tools installs it)" % ROMKAN)
    match = re.search(r'^  HEPBURNTAB = "\\\n(.*?)^"$', source, re.M | re.S)
    if match is None:
        sys.exit("generate_char_tables.py: no HEPBURNTAB table in %s" % ROMKAN)
    words = match.group(1).split()
    assert words and len(words) % 2 == 0, "HEPBURNTAB holds pairs of words"
    table = dict(zip(words[0::2], words[1::2]))
    assert all(roma.isascii() and roma.isprintable() for roma in table.values())
    return table


def romkan_version():
    """Romkan's version, from the MAJOR, MINOR and TINY of its version.rb."""
    with open(ROMKAN_VERSION, encoding="utf-8") as f:
        source = f.read()
    parts = [re.search(r"\b%s\s*=\s*(\d+)" % name, source)
             for name in ("MAJOR", "MINOR", "TINY")]
    return ".".join(part.group(1) for part in parts) if all(parts) else "unknown"


def cp437_forms():
    """Code point -> bytes in code page 437, for every code point the table covers."""
    forms = {}
    rules = Cp437Forms()
    for point in range(FIRST_IN_TABLE, 0x110000):
        form = rules.form(point)
        if form is not None:
            assert all(b >= 32 and b != 127 for b in form), hex(point)
            forms[point] = form
    return forms


def cp437_table():
    forms = cp437_forms()
    strings = {b"?": 0}
    for form in forms.values():
        strings.setdefault(form, len(strings))
    pool = b""
    starts = []
    for form in strings:  # dicts keep insertion order: string number order
        starts.append(len(pool))
        pool += form
    starts.append(len(pool))
    assert len(pool) < 65536 and len(strings) < 65536
    blocks = sorted({point >> 8 for point in forms})
    assert len(blocks) < 256
    block_index = [0] * (blocks[-1] + 1)
    entries = []
    for number, block in enumerate(blocks, 1):
        block_index[block] = number
        for low in range(256):
            entries.append(strings[forms.get((block << 8) | low, b"?")])
    sources = ("Python %d.%d's cp437 codec and unicodedata (Unicode %s), python3-unidecode %s, "
               "python3-translitcodec %s (Markus Kuhn's transtab) and ruby-romkan %s" %
               (sys.version_info[:2] + (unicodedata.unidata_version, unidecode_version(),
                                        translitcodec.__version__, romkan_version())))
    lines = [header("What each code point becomes in code page 437: its byte, a short ASCII "
                    "form or nothing.", sources),
             '#include "html/char_tables.h"', "", "namespace {", "",
             "// The forms, one after the other; form n runs from starts[n] to starts[n + 1].",
             "constexpr char pool[] ="]
    lines += pooled_lines(pool)
    lines[-1] += ";"
    lines += ["", "constexpr std::uint16_t starts[] = {"] + number_lines(starts) + ["};", "",
              "// For each block of 256 code points: 0 when no code point of it has a form, else "
              "the number", "// (from 1) of its run of 256 form numbers in entries.",
              "constexpr std::uint8_t blocks[] = {"] + number_lines(block_index, 32) + ["};", "",
              "constexpr std::uint16_t entries[] = {"] + number_lines(entries, 24) + ["};", "",
              "}  // namespace", "",
              "const Cp437Table cp437Table = {%d, std::string_view(pool, sizeof pool - 1), "
              "starts, blocks, entries};" % FIRST_IN_TABLE, ""]
    return "\n".join(lines)


def unidecode_version():
    """The version of the installed unidecode, from its Debian package or its metadata."""
    try:
        from importlib import metadata
        return metadata.version("Unidecode")
    except Exception:  # noqa: BLE001 - an old installation without metadata
        return "unknown"


def charset_labels():
    labels = sorted(webencodings.LABELS.items())
    assert all(label.isascii() and label == label.lower() for label, _ in labels)
    lines = [header("The labels by which HTML names character sets, sorted, each with the name of "
                    "its encoding.",
                    "python3-webencodings %s (the labels of the WHATWG Encoding Standard)" %
                    webencodings.VERSION),
             '#include "html/charset_labels.h"', "", "namespace {", "",
             "constexpr CharsetLabel labels[] = {"]
    lines += ['    {"%s", "%s"},' % item for item in labels]
    lines += ["};", "", "}  // namespace", "",
              "const std::span<const CharsetLabel> charsetLabels(labels);", ""]
    return "\n".join(lines)


def code_page_437():
    lines = [header("The UTF-8 form of the bytes 128..255 of code page 437.",
                    "Python %d.%d's cp437 codec" % sys.version_info[:2]),
             '#include "platform/code_page_437.h"', "", "namespace platform {", "",
             "const std::array<std::string_view, 128> kCodePage437 = {"]
    for row in range(0x80, 0x100, 8):
        characters = [bytes([byte]).decode("cp437") for byte in range(row, row + 8)]
        lines.append("    // 0x%02X: %s" % (row, " ".join("U+%04X" % ord(c) for c in characters)))
        lines.append("    " + ", ".join(cpp_string(c.encode("utf-8")) for c in characters) + ",")
    lines += ["};", "", "}  // namespace platform", ""]
    return "\n".join(lines)


def write_tables(directory):
    for name, make in zip(FILES, (named_references, windows1252, cp437_table, charset_labels,
                                  code_page_437)):
        os.makedirs(os.path.dirname(os.path.join(directory, name)), exist_ok=True)
        with open(os.path.join(directory, name), "w", encoding="ascii", newline="\n") as f:
            f.write(make())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(SOURCE, "src"))
    parser.add_argument("--check", action="store_true",
                        help="compare freshly generated tables with the checked-in ones")
    arguments = parser.parse_args()
    if not arguments.check:
        write_tables(arguments.output)
        return 0
    with tempfile.TemporaryDirectory() as fresh:
        write_tables(fresh)
        stale = [name for name in FILES
                 if not os.path.exists(os.path.join(SOURCE, "src", name)) or
                 not filecmp.cmp(os.path.join(fresh, name),
                                 os.path.join(SOURCE, "src", name), shallow=False)]
    for name in stale:
        print("src/%s differs from what scripts/generate_char_tables.py makes now" % name)
    if stale:
        return 1
    print("The character tables in src are what scripts/generate_char_tables.py makes.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
