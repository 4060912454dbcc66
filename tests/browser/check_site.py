#!/usr/bin/env python3
"""Opens the web site that pagepak-view exported in a real browser and checks its links.

    check_site.py SITE_DIR [--screenshot PAGE.html OUT.png]

Every HTML file of SITE_DIR is loaded in headless Chromium, and the DOM that Chromium builds
(--dump-dom) is read back: every link must lead to a file of the site, and a link with a
fragment to an element id that the target's DOM holds; every page must be reached from
index.html. Every line of a page must be drawn as wide as Tarvo draws it: each character
lies in a box of its width in Tarvo's font (class "w" + the width), and the width Chromium
lays the line's boxes out in, measured by a script added to a copy of the page, must be the
sum of their widths, and at most the page's 555 pixels unless the line is marked "wide"; the
glyph that Chromium draws of each character must lie within its box (a pixel more at most), so
that no character runs into the next. With --screenshot, one page is also drawn into a PNG file
the same way.

Chromium is taken from $PAGEPAK_CHROMIUM, else from PATH (chromium, chromium-browser); when
there is none, Debian's package `chromium` is installed with apt-get.
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from urllib.parse import unquote, urlsplit


def find_chromium() -> str:
    named = os.environ.get("PAGEPAK_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    print("Installing: chromium", flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=environment)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "chromium"], check=True, env=environment)
    found = shutil.which("chromium")
    if not found:
        sys.exit("check_site: chromium is not on PATH after installing it")
    return found


class Browser:
    """Headless Chromium with a fresh, empty profile, started once per page."""

    def __init__(self, executable: str, profile: str):
        self.command = [
            executable, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}",
        ]
        # Chromium's sandbox does not run as root; anyone else keeps it.
        if os.geteuid() == 0:
            self.command.append("--no-sandbox")

    def run(self, arguments: list) -> subprocess.CompletedProcess:
        return subprocess.run(self.command + arguments, capture_output=True, timeout=180)

    def dom(self, page: Path) -> str:
        result = self.run(["--dump-dom", page.resolve().as_uri()])
        if result.returncode != 0 or b"<html" not in result.stdout:
            sys.exit(f"check_site: chromium could not load {page}:\n"
                     + result.stderr.decode(errors="replace"))
        return result.stdout.decode("utf-8")

    def screenshot(self, page: Path, image: Path) -> None:
        result = self.run([f"--screenshot={image.resolve()}", "--window-size=640,380",
                           "--hide-scrollbars", page.resolve().as_uri()])
        if result.returncode != 0 or not image.exists():
            sys.exit(f"check_site: no screenshot of {page}:\n" + result.stderr.decode(errors="replace"))


# Added to the copy of each page that Chromium loads: writes the width each line is laid out
# in (from the left edge of its first character's box to the right edge of its last, as laid
# out, before any transform) into the line's element, where the dumped DOM shows it, and the
# characters whose glyph, as drawn, is more than a pixel wider than their box.
MEASURE = """<script>
const glyph = document.createRange();
for (const line of document.querySelectorAll('div.line')) {
  let left = Infinity, right = -Infinity;
  const wider = [];
  for (const box of line.querySelectorAll('span[class]')) {
    left = Math.min(left, box.offsetLeft);
    right = Math.max(right, box.offsetLeft + box.offsetWidth);
    glyph.selectNodeContents(box);
    const drawn = glyph.getBoundingClientRect().width;
    if (drawn > box.offsetWidth + 1) wider.push(box.textContent + ' ' + drawn.toFixed(1) + ' > ' + box.offsetWidth);
  }
  line.setAttribute('data-drawn', String(right > left ? right - left : 0));
  line.setAttribute('data-wider', wider.join(', '));
}
</script>
"""

PAGE_WIDTH = 555


class DomReader(html.parser.HTMLParser):
    """The element ids of a DOM, its links: (href or None, link text), and its lines:
    [width Chromium drew, sum of the character boxes, marked wide, text outside the boxes,
    the glyphs wider than their boxes]."""

    def __init__(self):
        super().__init__()
        self.ids = set()
        self.links = []
        self.lines = []
        self.in_link = False
        self.divs = []  # for each open div: whether it is a line
        self.boxes = 0  # the character boxes open

    def handle_starttag(self, tag, attributes):
        values = dict(attributes)
        if "id" in values:
            self.ids.add(values["id"])
        if tag == "a":
            self.links.append([values.get("href"), ""])
            self.in_link = True
        classes = (values.get("class") or "").split()
        if tag == "div":
            is_line = "line" in classes
            self.divs.append(is_line)
            if is_line:
                self.lines.append([float(values.get("data-drawn", "nan")), 0, "wide" in classes, "",
                                   values.get("data-wider", "")])
        if tag == "span" and self.divs and self.divs[-1]:
            for name in classes:
                if re.fullmatch(r"w[0-9]+", name):
                    self.lines[-1][1] += int(name[1:])
                    self.boxes += 1

    def handle_endtag(self, tag):
        if tag == "a":
            self.in_link = False
        if tag == "div" and self.divs:
            self.divs.pop()
        if tag == "span" and self.boxes:
            self.boxes -= 1

    def handle_data(self, data):
        if self.divs and self.divs[-1] and not self.boxes:
            self.lines[-1][3] += data
        if self.in_link and self.links:
            self.links[-1][1] += data


def check(site: Path, browser: Browser) -> list:
    pages = sorted(site.glob("*.html"))
    if not any(page.name == "index.html" for page in pages):
        return [f"{site} holds no index.html"]
    doms = {}
    faults = []
    with tempfile.TemporaryDirectory(prefix="pagepak-measured-") as measured:
        for page in pages:
            copy = Path(measured) / page.name
            copy.write_text(page.read_text(encoding="utf-8").replace("</body>", MEASURE + "</body>"),
                            encoding="utf-8")
            reader = DomReader()
            reader.feed(browser.dom(copy))
            doms[page.name] = reader
    for name, dom in doms.items():
        for number, (drawn, boxes, wide, loose, wider) in enumerate(dom.lines, 1):
            where = f"{name}: line {number}"
            if wider:
                faults.append(f"{where} draws glyphs wider than their boxes: {wider}")
            if loose:
                faults.append(f"{where} holds text outside the boxes of Tarvo's widths: {loose!r}")
            elif not abs(drawn - boxes) <= 1:
                faults.append(f"{where} is drawn {drawn} pixels wide, its characters' boxes {boxes}")
            elif drawn > PAGE_WIDTH + 1 and not wide:
                faults.append(f"{where} is drawn {drawn} pixels wide, past the page, unmarked")
    reached = {"index.html"}
    for name, dom in doms.items():
        for href, text in dom.links:
            where = f"{name}: link \"{text.strip()}\""
            if href is None:
                faults.append(f"{where} leads nowhere")
                continue
            parts = urlsplit(href)
            if parts.scheme or parts.netloc or "/" in parts.path:
                faults.append(f"{where} leaves the site: {href}")
                continue
            target = unquote(parts.path) or name
            if target not in doms:
                faults.append(f"{where} leads to {target}, which the site does not hold")
                continue
            reached.add(target)
            if parts.fragment and unquote(parts.fragment) not in doms[target].ids:
                faults.append(f"{where} leads to #{parts.fragment}, which {target} does not hold")
    for name in doms:
        if name not in reached:
            faults.append(f"{name} is reached from no page")
    if doms and all(not dom.links for dom in doms.values()):
        faults.append("the site has no links at all")
    return faults


def main() -> int:
    arguments = sys.argv[1:]
    screenshot = None
    if len(arguments) == 4 and arguments[1] == "--screenshot":
        screenshot = (arguments[2], Path(arguments[3]))
        arguments = arguments[:1]
    if len(arguments) != 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    site = Path(arguments[0])
    chromium = find_chromium()
    with tempfile.TemporaryDirectory(prefix="pagepak-chromium-") as profile:
        browser = Browser(chromium, profile)
        faults = check(site, browser)
        if screenshot:
            browser.screenshot(site / screenshot[0], screenshot[1])
    for fault in faults:
        print(f"check_site: {fault}", file=sys.stderr)
    pages = len(list(site.glob("*.html")))
    if faults:
        print(f"check_site: {len(faults)} faults in the {pages} pages of {site}", file=sys.stderr)
        return 1
    print(f"check_site: the {pages} pages of {site} load in Chromium and every link holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
