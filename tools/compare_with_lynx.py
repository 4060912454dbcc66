#!/usr/bin/python3
"""Compares the pages pagepak makes of a folder of HTML with what lynx shows of the same files.

    compare_with_lynx.py FOLDER [--flat] [--build BUILD_DIR] [--work DIR] [--show N]
                         [-- PAGEPAK_OPTIONS]

It converts the manual in FOLDER whole, its subfolders too, in one run of
`pagepak -v -d tarvo FOLDER` (with --flat: only the *.htm* files of FOLDER itself, as
`pagepak -v -d tarvo FOLDER/*.htm*`), with the options after "--" added (-m, for instance),
into a fresh Tarvo directory whose QX.RES is made by BUILD_DIR/make_demo_host, reads the
pages back from the output RZ file, runs `lynx -dump` on each file and reports, for the
whole manual:

- files lost: .htm and .html files of the manual (each file on disk once, however many links
  on disk name it) that became neither a page nor a page that sends the reader on (redirect);
- viewer problems: what `pagepak-view` finds in the output, links to pages that no file holds
  apart;
- lynx words found: the share of the words lynx shows that the pages hold;
- page words shown by lynx: the share of the pages' words that lynx shows too;
- leftover reference names: "&name;" left in the page text, and the names of the character
  references that a file writes (such as "rsquo") found more often in its page than in
  lynx's text of it (a word of their own or glued to one: "lsquodiff");
- mojibake: "Ã", "Â" or "â€" in the page text, and characters outside ASCII (but the list
  bullet and the no-break space that pagepak writes itself) in a page that lynx's text of the
  same file does not hold at all (UTF-8 read byte by byte gives such characters: ’ read as
  three bytes comes out as three letters);
- links to files that are no pages: the warnings that name a link whose file is there but
  is no page (a text, a picture, a gzipped page) or is there only gzipped, counted by the
  file's name;
- anchor warnings: the "used but never defined" warnings, each checked against the sources:
  the href (read in the folder of the file that holds it, %XX and references decoded, a query
  left out, through a page that sends the reader on) names a file, and the warning is right
  when that file holds no id or name of the anchor, wrong when it does.

Normalisation. Both sides are brought to the characters a page can hold, then cut into words
the same way:

1. A page: the page text of its resource (of its parts one after another, without the lines
   that lead from part to part, when it is written as parts) without Tarvo's codes (anchor marks and link codes
   with the bytes they carry, heading markers, bracket escapes, link ends), read as code page
   437, without the "o" that marks the items of lists four and more deep and without the
   marks of pagepak's layout: the lines of box drawing under sub-headings and under a table's
   header row, and the "»" in the indent of a code line that goes on.
2. lynx: `lynx -dump -nolist -nonumbers -pseudo_inlines -display_charset=utf-8`, with
   windows-1252 assumed where a file declares no character set, as pagepak reads such a file;
   the line of the document's LINK elements that lynx shows at the top ("#Index Search") and
   the marks lynx puts in front of list items ("*", "+", "o", "#", "@") and what it shows of
   a page that sends the reader on ("REFRESH(0 sec):" and the URL) are dropped. Each character then goes through the same rules as pagepak's (the generated
   tables of scripts/generate_char_tables.py: code page 437 where it has the character, the
   short ASCII form, '?' or nothing) and is read back as code page 437, so ’ is ' and é is é
   on both sides.
3. Both: letters folded to one case; a word is a maximal run of letters and digits, joined
   by single '_' (identifiers stay one word, a rule of '_' is none), so punctuation, bullets,
   list marks and no-break spaces only separate words.

Words are compared per page as multisets: a word found twice by lynx and once in the page
counts once as found.

Run it with Debian's /usr/bin/python3 (it needs python3-unidecode, as the generator does, and
installs lynx with apt-get when it is missing).
"""

import argparse
import collections
import html.entities
import importlib.util
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# Tarvo's page text codes and how many bytes each one carries after itself.
ANCHOR_MARK, HEADING1, HEADING2, BRACKET_ESCAPE, LINK_END, LINK_START = 1, 2, 3, 11, 16, 17

# Letters and digits, joined by single '_' (a row of '_' is a rule, no word).
WORD = re.compile(r"[^\W_]+(?:_[^\W_]+)*")
LEFTOVER_REFERENCE = re.compile(r"&#?[A-Za-z0-9]+;")
REFERENCE_IN_SOURCE = re.compile(r"&([A-Za-z][A-Za-z0-9]*)")
MOJIBAKE_MARKS = ("Ã", "Â", "â€")
# What pagepak itself writes outside ASCII within the text: the list bullet and the no-break
# space.
OWN_CHARACTERS = "\u25a0\xa0"
# The lines pagepak draws itself: under a sub-heading (double for the third level, single
# below) and under a table's header row, nothing but box drawing.
LAYOUT_RULE = re.compile(r"^ *[\u2550\u2500]+$")
# The mark in the indent of a line on which a line of code goes on.
CODE_GOES_ON = re.compile(r"^(\s*)\u00bb ")
# The marks lynx puts in front of list items, level by level.
LYNX_BULLET = re.compile(r"^(\s*)[*+o#@] ")
# The mark pagepak puts in front of items of lists four and more deep (the marks of the
# other depths are no words).
PAGE_BULLET = re.compile(r"^(\s*)o ")
ANCHOR_WARNING = re.compile(r'Anchor "(.*)" used in (.*) but never defined$')
FILE_LINK_WARNING = re.compile(r'Link "(.*)" used in (.*) leads to (.*), which is no page$')
REDIRECT_LINE = re.compile(r"^  - (.*) redirects to (.*)$")
PAGE_EXTENSIONS = (".htm", ".html")
ID_ATTRIBUTE = re.compile(r"""\b(?:id|name)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))""",
                          re.IGNORECASE)
# A classic page's anchor name counts by this many bytes; a longer id is known by its start.
ANCHOR_NAME_BYTES = 31


def load_script(*parts):
    """A script of the project, loaded as a module (its own main does not run)."""
    path = os.path.join(SOURCE, *parts)
    name = os.path.splitext(os.path.basename(path))[0]
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def load_generator():
    return load_script("scripts", "generate_char_tables.py")


def read_rz(path):
    """The resources of an RZ file: id -> bytes (the first entry of an id counts)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"RZ":
        sys.exit("%s is no finished RZ file" % path)
    directory, count = struct.unpack_from("<iH", data, 2)
    resources = {}
    for n in range(count):
        ident, position, size = struct.unpack_from("<Hii", data, directory + 10 * n)
        resources.setdefault(ident, data[position:position + size])
    return resources


def page_text(data):
    """Page text without Tarvo's codes, read as code page 437."""
    out = bytearray()
    i = 0
    while i < len(data):
        b = data[i]
        if b == ANCHOR_MARK:
            i += 3
            continue
        if b == LINK_START:
            i += 9 if i + 3 < len(data) and data[i + 3] == ord(":") else 6
            continue
        if b not in (HEADING1, HEADING2, BRACKET_ESCAPE, LINK_END):
            out.append(b)
        i += 1
    text = out.decode("cp437")
    return "\n".join(CODE_GOES_ON.sub(r"\1", PAGE_BULLET.sub(r"\1", line))
                     for line in text.split("\n") if not LAYOUT_RULE.match(line))


def without_navigation(data, first, last):
    """A part of a page written as parts without the lines that lead to the other parts: from
    the second part on the heading with the title and "(part k of n)" up to the line of links
    to the part before and to part 1 and the empty line after it, and before the last part the
    empty line and the link to the next part at its end."""
    if not first:
        at = data.find(b"Previous part (")
        at = data.find(b"\n", at) + 1
        if data[at:at + 1] == b"\n":
            at += 1
        data = data[at:]
    if not last:
        data = data[:data.rfind(b"\n", 0, len(data) - 1) + 1]
        if data.endswith(b"\n\n"):
            data = data[:-1]
    return data


def words(text):
    return collections.Counter(w.casefold() for w in WORD.findall(text))


def ensure_lynx():
    if shutil.which("lynx"):
        return
    scripts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")
    subprocess.run([os.path.join(scripts, "apt-install"), "lynx"], check=True)


def lynx_text(path):
    text = subprocess.run(
        ["lynx", "-dump", "-nolist", "-nonumbers", "-pseudo_inlines", "-display_charset=utf-8",
         "-assume_charset=windows-1252", "-assume_local_charset=windows-1252", path],
        check=True, capture_output=True).stdout.decode("utf-8", errors="replace")
    lines = text.split("\n")
    if lines and lines[0].lstrip().startswith("#"):
        lines = lines[1:]
    # A page that sends the reader on: lynx shows "REFRESH(0 sec):" and the URL, up to an
    # empty line.
    kept, refresh = [], False
    for line in lines:
        refresh = line.lstrip().startswith("REFRESH(") or (refresh and line.strip() != "")
        if not refresh:
            kept.append(line)
    lines = kept
    return "\n".join(LYNX_BULLET.sub(r"\1", line) for line in lines)


def convert(folder, build, work, options, flat):
    """Runs pagepak on the folder; returns {file name: page text}, {redirect: target},
    warnings, exit code and the whole output."""
    load_script("bench", "run_bench.py").fresh_tarvo(work, build)
    tarvo = os.path.join(work, "tarvo")
    pages_argument = os.path.join(folder, "*.htm*") if flat else folder
    run = subprocess.run([os.path.join(build, "pagepak"), "-v", "-d", "tarvo"] + options +
                         [pages_argument], cwd=work, capture_output=True)
    output = run.stdout.decode("cp437")
    ids = {}
    redirects = {}
    parts = collections.defaultdict(list)  # a page written as parts: the Ids of parts 2 to n
    modern = set()
    for line in output.splitlines():
        match = re.match(r"  - (.*) \(modern HTML, ", line)
        if match:
            modern.add(match.group(1))
        match = re.match(r"\s+- (\d+): (.*), part \d+ of \d+$", line)
        if match:
            parts[match.group(2)].append(int(match.group(1)))
            continue
        match = re.match(r"\s+- (\d+): (.*)$", line)
        if match:
            ids[int(match.group(1))] = match.group(2)
        match = REDIRECT_LINE.match(line)
        if match:
            redirects[match.group(1)] = match.group(2)
    pages = {}
    result = os.path.join(tarvo, "pagepak.res")
    if os.path.exists(result):
        resources = read_rz(result)
        for ident, data in resources.items():
            if ident in ids:
                chain = [ident] + parts.get(ids[ident], [])
                pages[ids[ident]] = "".join(
                    page_text(without_navigation(resources[part], k == 0, k == len(chain) - 1))
                    for k, part in enumerate(chain))
    warnings = [line for line in output.splitlines() if "warning" in line]
    return pages, redirects, modern, warnings, run.returncode, output


def viewer_problems(build, work):
    """The kinds of problem pagepak-view finds in the output, counted."""
    run = subprocess.run([os.path.join(build, "pagepak-view"), "-d", "tarvo", "-o", "site"],
                         cwd=work, capture_output=True)
    kinds = collections.Counter()
    for line in run.stdout.decode("utf-8", "replace").splitlines() + \
            run.stderr.decode("utf-8", "replace").splitlines():
        if "problem:" not in line:
            continue
        if "which no resource file holds" in line:
            kinds["links to missing pages"] += 1
        elif "does not mark" in line:
            kinds["links to anchors a page does not mark"] += 1
        elif "too large" in line:
            kinds["pages too large"] += 1
        else:
            kinds["other"] += 1
    return kinds


def manual_files(folder, flat):
    """The real paths of the manual's .htm and .html files, each file once."""
    files = set()
    if flat:
        for entry in os.listdir(folder):
            path = os.path.join(folder, entry)
            if not entry.startswith(".") and os.path.isfile(path) and ".htm" in entry.lower():
                files.add(os.path.realpath(path))
        return files
    walked = set()
    for top, folders, names in os.walk(folder, followlinks=True):
        real = os.path.realpath(top)
        if real in walked:
            folders[:] = []
            continue
        walked.add(real)
        folders[:] = [f for f in folders if not f.startswith(".")]
        for name in names:
            if not name.startswith(".") and name.lower().endswith(PAGE_EXTENSIONS):
                path = os.path.join(top, name)
                if os.path.isfile(path):
                    files.add(os.path.realpath(path))
    return files


def ids_of(path):
    with open(path, "rb") as f:
        source = f.read().decode("utf-8", errors="replace")
    return {html.unescape(next(g for g in match.groups() if g is not None))
            for match in ID_ATTRIBUTE.finditer(source)}


def href_target(href, holder, redirects, file_of):
    """The file and anchor that an href of the file holder names, as a browser reads it, through
    pages that send the reader on; None when it names no file."""
    href = html.unescape(href)
    path, _, anchor = href.partition("#")
    path = urllib.parse.unquote(path.split("?")[0])
    anchor = urllib.parse.unquote(anchor)
    target = holder if not path else file_of(os.path.normpath(
        os.path.join(os.path.dirname(holder), path)))
    seen = set()
    while target and target in redirects and target not in seen:
        seen.add(target)
        sent_to, _, sent_anchor = redirects[target].partition("#")
        target = file_of(sent_to)
        anchor = sent_anchor or anchor
    return (target, anchor) if target else None


def anchor_exists(name, ids, whole):
    """Whether the ids hold the anchor: whole, or (a classic page's names) by the first bytes
    that count."""
    if name in ids:
        return True
    if whole:
        return False
    cut = name.encode()[:ANCHOR_NAME_BYTES]
    return any(i.encode()[:ANCHOR_NAME_BYTES] == cut for i in ids)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--flat", action="store_true",
                        help="only the *.htm* files of the folder itself, not its subfolders")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"),
                        help="build directory with pagepak and make_demo_host (default build)")
    parser.add_argument("--work", help="where the run happens (default: a temporary directory)")
    parser.add_argument("--show", type=int, default=5,
                        help="how many examples of each finding to show")
    parser.add_argument("options", nargs="*", help="options for pagepak, after --")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    build = os.path.abspath(args.build)
    ensure_lynx()
    rules = load_generator().Cp437Forms()
    reference_names = {name.rstrip(";") for name in html.entities.html5}

    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.abspath(args.work) if args.work else scratch
        os.makedirs(work, exist_ok=True)
        pages, redirects, modern_names, warnings, code, output = convert(folder, build, work, args.options,
                                                            args.flat)
        problems = viewer_problems(build, work)
    if code != 0:
        print(output)
        sys.exit("pagepak ended with exit code %d" % code)

    # pagepak lists the matches of its wild card lower-cased and opens them ignoring case; the
    # paths below a folder argument are the names on disk.
    listings = {}

    def file_of(name):
        name = name.replace("\\", "/")
        if os.path.exists(name):
            return name
        directory, base = os.path.split(name)
        real = file_of(directory) if directory and directory != name else directory
        if real is None or not os.path.isdir(real or "."):
            return None
        if real not in listings:
            listings[real] = {}
            for entry in sorted(os.listdir(real or ".")):
                listings[real].setdefault(entry.casefold(), entry)
        found = listings[real].get(base.casefold())
        return os.path.join(real, found) if found else None

    lynx_total = page_total = matched = 0
    leftovers = collections.Counter()
    mojibake = collections.Counter()
    missing = collections.Counter()
    extra = collections.Counter()
    for name in sorted(pages):
        text = pages[name]
        path = file_of(name)
        shown = rules.encode(lynx_text(path))
        shown = shown.decode("cp437")
        page_words, lynx_words = words(text), words(shown)
        common = page_words & lynx_words
        lynx_total += sum(lynx_words.values())
        page_total += sum(page_words.values())
        matched += sum(common.values())
        missing.update(lynx_words - page_words)
        extra.update(page_words - lynx_words)
        for reference in LEFTOVER_REFERENCE.findall(text):
            if reference not in shown:
                leftovers[reference] += 1
        # The names of the references the file writes, more often in the page than in lynx's
        # text (where the name is a word of its own, or glued to one: "lsquodiff").
        with open(path, "rb") as f:
            source = f.read().decode("latin-1")
        for reference in set(REFERENCE_IN_SOURCE.findall(source)) & reference_names:
            surplus = text.count(reference) - shown.count(reference)
            if surplus > 0:
                leftovers[reference] += surplus
        for mark in MOJIBAKE_MARKS:
            if mark not in shown and mark in text:
                mojibake[mark] += text.count(mark)
        seen = set(shown)
        for c in text:
            if ord(c) >= 0x80 and c not in OWN_CHARACTERS and c not in seen:
                mojibake[c] += 1

    modern = {file_of(name) for name in modern_names}
    wrong_warnings, right_warnings, unresolved = [], 0, []
    for warning in warnings:
        match = ANCHOR_WARNING.search(warning)
        if not match:
            continue
        holder = file_of(match.group(2))
        target = href_target(match.group(1), holder, redirects, file_of) if holder else None
        if target is None:
            unresolved.append(match.group(1))
        elif anchor_exists(target[1], ids_of(target[0]), file_of(target[0]) in modern):
            wrong_warnings.append(os.path.relpath(target[0], folder) + "#" + target[1])
        else:
            right_warnings += 1

    file_links = collections.Counter()
    for warning in warnings:
        match = FILE_LINK_WARNING.search(warning)
        if match:
            file_links[match.group(3)] += 1

    files = manual_files(folder, args.flat)
    made = {os.path.realpath(p) for p in map(file_of, list(pages) + list(redirects)) if p}
    lost = sorted(os.path.relpath(f, folder) for f in files - made)

    def examples(counter):
        return ", ".join("%r x%d" % item for item in counter.most_common(args.show))

    print("folder: %s (%d pages, %d pages that send the reader on), pagepak options: %s" % (
        folder, len(pages), len(redirects), " ".join(args.options) or "none"))
    print("files lost:                        %6d  %s" % (len(lost), ", ".join(lost[:args.show])))
    print("viewer problems:                   %s" % (", ".join(
        "%s %d" % (kind, count) for kind, count in sorted(problems.items())) or "none"))
    print("lynx words found in the pages:     %6.2f%% (%d of %d)" % (
        100.0 * matched / max(lynx_total, 1), matched, lynx_total))
    print("page words that lynx shows:        %6.2f%% (%d of %d)" % (
        100.0 * matched / max(page_total, 1), matched, page_total))
    print("leftover reference names:          %6d  %s" % (sum(leftovers.values()),
                                                         examples(leftovers)))
    print("mojibake characters:               %6d  %s" % (sum(mojibake.values()),
                                                         examples(mojibake)))
    print("undefined-anchor warnings:         %6d  (%d right: the file lacks the anchor; %d "
          "naming no file)" % (right_warnings + len(wrong_warnings) + len(unresolved),
                               right_warnings, len(unresolved)))
    print("undefined-anchor warnings for ids: %6d  %s" % (
        len(wrong_warnings), ", ".join(wrong_warnings[:args.show])))
    print("links to files that are no pages:  %6d  %s" % (sum(file_links.values()),
                                                         examples(file_links)))
    print("most missed lynx words: %s" % examples(missing))
    print("most frequent page words lynx lacks: %s" % examples(extra))


if __name__ == "__main__":
    main()
