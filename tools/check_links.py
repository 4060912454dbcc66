#!/usr/bin/python3
"""Checks the links of a manual converted whole against its sources.

    check_links.py FOLDER [--build BUILD_DIR] [--work DIR] [--show N]

It converts FOLDER as compare_with_lynx.py does (`pagepak -v -d tarvo FOLDER` in a fresh Tarvo
directory), then reads every href of every page's file on its own, as a browser reads it:
relative to the folder of the page's path, %XX and references decoded, a query left out,
through the pages that send the reader on; a link with a scheme or beginning with "//" leads
out. A path that names no page by itself, in any letter case or as another path of the same
file on disk, names the one page of that file name when it is a bare name. It reports:

- targets in the output that the page's sources never name: a page that a link of the output
  reaches though no href of the file names it (a link that reaches the wrong page);
- targets of the sources that the page's output never reaches: mostly links without visible
  text (a permalink sign, an image without text), which write no link codes;
- undefined anchors counted from the sources: the (page, href) pairs whose anchor the target
  file holds as no id or name, against the "used but never defined" warnings of the run (a
  page warns once for each anchor, so two hrefs to one anchor are one warning);
- the paths in the manual's folders that hrefs name and that are no page (a missing file, a
  file that is no page), the most frequent first.

Run it with Debian's /usr/bin/python3 after building (`scripts/test` or cmake --build build).
"""

import argparse
import collections
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_with_lynx  # noqa: E402  (its RZ reader and Tarvo directory)

LINK = re.compile(rb"\x11(?:(..):)?(\d{5})")
ANCHOR_WARNING = re.compile(r'Anchor "(.*)" used in (.*) but never defined$')
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]+:")


class Hrefs(html.parser.HTMLParser):
    """The hrefs of a file's A elements and its ids and names."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.hrefs, self.ids = [], set()

    def handle_starttag(self, tag, attrs):
        for key, value in attrs:
            if key in ("id", "name") and value is not None:
                self.ids.add(value)
            if tag == "a" and key == "href" and value is not None:
                self.hrefs.append(value)


def read_source(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252", "replace")
    parser = Hrefs()
    parser.feed(text)
    return parser


def convert(folder, build, work):
    """The run's output, {id: page path}, the Ids of parts 2 and up, {redirect: target} and the
    modern pages."""
    compare_with_lynx.load_script("bench", "run_bench.py").fresh_tarvo(work, build)
    run = subprocess.run([os.path.join(build, "pagepak"), "-v", "-d", "tarvo", folder], cwd=work,
                         capture_output=True)
    if run.returncode != 0:
        sys.exit("pagepak ended with exit code %d" % run.returncode)
    output = run.stdout.decode("cp437")
    ids, parts, redirects, modern = {}, {}, {}, set()
    for line in output.splitlines():
        match = re.match(r"\s+- (\d+): (.*), part \d+ of \d+$", line)
        if match:
            parts[int(match.group(1))] = match.group(2)
            continue
        match = re.match(r"  - (\d+): (.*)$", line)
        if match:
            ids[int(match.group(1))] = match.group(2)
        match = re.match(r"  - (.*) redirects to (.*)$", line)
        if match:
            redirects[match.group(1)] = match.group(2)
        match = re.match(r"  - (.*) \(modern HTML", line)
        if match:
            modern.add(match.group(1))
    return output, ids, parts, redirects, modern


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--build", default=os.path.join(os.path.dirname(HERE), "build"))
    parser.add_argument("--work", help="where the run happens (default: a temporary directory)")
    parser.add_argument("--show", type=int, default=5)
    args = parser.parse_args()
    folder, build = os.path.abspath(args.folder), os.path.abspath(args.build)
    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.abspath(args.work) if args.work else scratch
        os.makedirs(work, exist_ok=True)
        output, ids, parts, redirects, modern = convert(folder, build, work)
        resources = compare_with_lynx.read_rz(os.path.join(work, "tarvo", "pagepak.res"))

    pages = set(ids.values()) | set(redirects)
    by_case = {}
    for ident in sorted(ids):
        by_case.setdefault(ids[ident].casefold(), ids[ident])
    for page in sorted(redirects):
        by_case.setdefault(page.casefold(), page)
    by_file = {}
    for page in pages:
        by_file.setdefault(os.path.realpath(page), page)
    by_name = collections.defaultdict(list)
    for page in pages:
        by_name[os.path.basename(page).upper()].append(page)

    def page_of(path):
        if path in pages:
            return path
        if os.path.exists(path) and os.path.realpath(path) in by_file:
            return by_file[os.path.realpath(path)]
        return by_case.get(path.casefold())

    def through_redirects(page, anchor):
        seen = set()
        while page in redirects and page not in seen:
            seen.add(page)
            page, _, sent_anchor = redirects[page].partition("#")
            anchor = sent_anchor or anchor
        return page, anchor

    sources = {}

    def source(path):
        if path not in sources:
            sources[path] = read_source(path)
        return sources[path]

    def target(href, holder):
        """("page", (page, anchor)), ("none", path) or ("out", None)."""
        href = href.strip()
        if SCHEME.match(href) or href.startswith("//"):
            return "out", None
        path, _, anchor = href.partition("#")
        path = urllib.parse.unquote(path.split("?")[0])
        anchor = urllib.parse.unquote(anchor)
        if not path:
            return ("page", through_redirects(holder, anchor)) if anchor else ("out", None)
        whole = os.path.normpath(os.path.join(os.path.dirname(holder), path))
        page = page_of(whole)
        if page is None and "/" not in path and len(by_name[os.path.basename(path).upper()]) == 1:
            page = by_name[os.path.basename(path).upper()][0]
        if page is None:
            return "none", whole
        return "page", through_redirects(page, anchor)

    wrong, unreached, no_page = collections.Counter(), collections.Counter(), collections.Counter()
    undefined = set()
    links = 0
    for ident, page in sorted(ids.items()):
        chain = [ident] + sorted(k for k, v in parts.items() if v == page)
        reached = set()
        for part in chain:
            for match in LINK.finditer(resources.get(part, b"")):
                linked = int(match.group(2))
                # The links between the parts of a page lead to a part as a whole.
                if match.group(1) is None and linked in parts:
                    continue
                if match.group(1) is None and linked == ident and part != ident:
                    continue
                reached.add(parts.get(linked) or ids.get(linked, "Tarvo's page %d" % linked))
        named = set()
        for href in source(page).hrefs:
            kind, found = target(href, page)
            if kind == "none":
                no_page[found] += 1
            if kind != "page":
                continue
            links += 1
            linked, anchor = found
            named.add(linked)
            if anchor:
                held = source(linked).ids
                cut = anchor.encode()[:compare_with_lynx.ANCHOR_NAME_BYTES]
                if anchor not in held and (linked in modern or not any(
                        i.encode()[:compare_with_lynx.ANCHOR_NAME_BYTES] == cut for i in held)):
                    undefined.add((page, href))
        for linked in reached - named:
            wrong[(os.path.relpath(page, folder), os.path.relpath(linked, folder))] += 1
        for linked in named - reached:
            unreached[(os.path.relpath(page, folder), os.path.relpath(linked, folder))] += 1

    warned = {(m.group(2), m.group(1)) for m in map(ANCHOR_WARNING.search, output.splitlines()) if m}

    def examples(items):
        return ", ".join("%s -> %s" % item for item in sorted(items)[:args.show])

    print("folder: %s (%d pages, %d pages that send the reader on, %d hrefs to pages)" % (
        folder, len(ids), len(redirects), links))
    print("targets in the output that the page's sources never name: %d  %s" % (
        len(wrong), examples(wrong)))
    print("targets of the sources that the page's output never reaches: %d  %s" % (
        len(unreached), examples(unreached)))
    print("undefined anchors from the sources: %d (page, href); warnings: %d; not warned: %d; "
          "warned but defined: %d" % (len(undefined), len(warned), len(undefined - warned),
                                     len(warned - undefined)))
    print("paths that hrefs name and no page has: %s" % ", ".join(
        "%s x%d" % (os.path.relpath(p, folder), n) for p, n in no_page.most_common(args.show)))


if __name__ == "__main__":
    main()
