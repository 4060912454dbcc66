#!/usr/bin/env python3
"""Writes a help set of N pages for the benchmark: realistic help HTML in ISO 8859-1.

Every page has a title, headings with named anchors, paragraphs with inline markup, lists,
definition lists, preformatted blocks, tables now and then, character references and 8-bit
Latin-1 letters, and about 50 links: to other pages, to anchors in other pages and in itself,
to Tarvo's own help pages, and to outside documents (which the converter drops). Page 0 is
index.htm, so a set of 2000 pages fills the 2000 Ids from 15000 to 16999 exactly. The set is the
same for the same arguments.

    make_pages.py DIR [--pages N] [--size BYTES] [--seed S] [--long-names]
"""

import argparse
import os
import random

WORDS = (
    "the a of to and in is it for on with as by this that from at be are or an your you "
    "map route place name road path town river lake bridge island coast valley forest hill "
    "panel window list entry key command option setting file directory page help screen line "
    "marker layer scale zoom north south east west distance speed time journey traveller "
    "planner shows finds opens closes moves keeps draws chooses prefers avoids reaches "
    "selected current next previous first last whole long short quick slow narrow wide "
    "usually always never sometimes once again also only still even then when while where "
    "because before after between through across along around inside outside without"
).split()

# Names and words with Latin-1 letters, written as bytes 128..255 in the files.
LATIN1_WORDS = (
    "café Müller Straße señor Jyväskylä Åland Göteborg Besançon Kraków naïve façade "
    "Zürich Malmö Ærø Tórshavn Ñuñoa São Curaçao déjà Øresund Überlingen"
).split()

ENTITIES = ("&amp;", "&lt;", "&gt;", "&quot;", "&eacute;", "&uuml;", "&ouml;", "&auml;",
            "&copy;", "&middot;", "&nbsp;", "&ccedil;", "&szlig;", "&#233;", "&#252;", "&#65;")

ANCHORS_PER_PAGE = 8  # every page defines sec1 .. sec8 and top


LONG_NAMES = False  # --long-names: names such as a set written on Linux has


def page_name(i):
    if i == 0:
        return "index.htm"
    return ("chapter-%04d-of-the-guide.html" if LONG_NAMES else "topic%04d.htm") % i


class Page:
    def __init__(self, rng, index, count, size):
        self.rng = rng
        self.index = index
        self.count = count
        self.size = size
        self.out = []
        self.length = 0
        self.links = 0

    def emit(self, text):
        self.out.append(text)
        self.length += len(text.encode("latin-1"))

    def word(self):
        r = self.rng.random()
        if r < 0.04:
            return self.rng.choice(LATIN1_WORDS)
        if r < 0.06:
            return self.rng.choice(WORDS) + self.rng.choice(ENTITIES)
        return self.rng.choice(WORDS)

    def other_page(self):
        n = self.rng.randrange(self.count - 1)
        return n if n < self.index else n + 1

    def link(self):
        """One A element of the kinds a help set holds, weighted towards page links."""
        self.links += 1
        r = self.rng.random()
        text = " ".join(self.word() for _ in range(self.rng.randint(1, 4)))
        if r < 0.45:
            href = page_name(self.other_page())
        elif r < 0.75:
            href = "%s#sec%d" % (page_name(self.other_page()),
                                 self.rng.randint(1, ANCHORS_PER_PAGE))
        elif r < 0.88:
            href = "#sec%d" % self.rng.randint(1, ANCHORS_PER_PAGE)
        elif r < 0.95:
            href = "QX-%d.htm" % self.rng.choice((100, 101))
        else:
            href = "http://example.org/tarvo/%s" % page_name(self.other_page())
        return '<a href="%s">%s</a>' % (href, text)

    def sentence(self, link_chance):
        parts = []
        for n in range(self.rng.randint(8, 22)):
            r = self.rng.random()
            if r < link_chance:
                parts.append(self.link())
            elif r < link_chance + 0.03:
                parts.append("<b>%s</b>" % self.word())
            elif r < link_chance + 0.05:
                parts.append("<i>%s %s</i>" % (self.word(), self.word()))
            else:
                parts.append(self.word())
        parts[0] = parts[0][:1].upper() + parts[0][1:]
        return " ".join(parts) + self.rng.choice((".", ".", ".", "!", "?", ":"))

    def wrapped(self, text, width=76):
        """Breaks the source text into lines, as an editor would."""
        lines, line = [], ""
        for piece in text.split(" "):
            if line and len(line) + 1 + len(piece) > width:
                lines.append(line)
                line = piece
            else:
                line = piece if not line else line + " " + piece
        lines.append(line)
        return "\n".join(lines) + "\n"

    def paragraph(self, link_chance):
        body = " ".join(self.sentence(link_chance) for _ in range(self.rng.randint(3, 7)))
        self.emit(self.wrapped("<p>" + body + "</p>"))

    def bullet_list(self, link_chance):
        tag = self.rng.choice(("ul", "ol"))
        self.emit("<%s>\n" % tag)
        for _ in range(self.rng.randint(3, 8)):
            self.emit(self.wrapped("<li>" + self.sentence(link_chance)))
            if self.rng.random() < 0.15:
                self.emit("<ul>\n")
                for _ in range(self.rng.randint(2, 4)):
                    self.emit(self.wrapped("<li>" + self.sentence(link_chance)))
                self.emit("</ul>\n")
        self.emit("</%s>\n" % tag)

    def definition_list(self, link_chance):
        self.emit("<dl>\n")
        for _ in range(self.rng.randint(2, 5)):
            self.emit("<dt><b>%s</b> <i>%s</i>\n" % (self.word(), self.word()))
            self.emit(self.wrapped("<dd>" + self.sentence(link_chance) + " " +
                                   self.sentence(link_chance)))
        self.emit("</dl>\n")

    def preformatted(self):
        self.emit("<pre>\n")
        for _ in range(self.rng.randint(4, 12)):
            indent = " " * self.rng.choice((0, 2, 4, 8))
            words = " ".join(self.word() for _ in range(self.rng.randint(2, 8)))
            self.emit("%s%s &lt;%s&gt; %d\n" % (indent, words, self.word(),
                                                self.rng.randint(0, 9999)))
        self.emit("</pre>\n")

    def table(self):
        self.emit("<table border=1>\n")
        for _ in range(self.rng.randint(2, 5)):
            cells = "".join("<td>%s %s" % (self.word(), self.word()) for _ in range(3))
            self.emit("<tr>%s\n" % cells)
        self.emit("</table>\n")

    def write(self):
        rng = self.rng
        title = " ".join(self.word() for _ in range(rng.randint(2, 5))).title()
        self.emit('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2//EN">\n<html>\n<head>\n')
        self.emit("<title>%s</title>\n</head>\n<body>\n" % title)
        self.emit('<h1><a name="top">%s</a></h1>\n' % title)
        # About 50 links a page: the links of the text grow with its length, the list of
        # related pages at the end makes up the rest.
        link_chance = 80.0 / max(1.0, self.size / 5.5)
        for section in range(1, ANCHORS_PER_PAGE + 1):
            heading = " ".join(self.word() for _ in range(rng.randint(2, 6)))
            level = "h2" if section % 3 else "h3"
            self.emit('<%s><a name="sec%d">%s</a></%s>\n' % (level, section, heading, level))
            target = self.size * section // (ANCHORS_PER_PAGE + 1)
            while self.length < target:
                r = rng.random()
                if r < 0.55:
                    self.paragraph(link_chance)
                elif r < 0.7:
                    self.bullet_list(link_chance)
                elif r < 0.8:
                    self.definition_list(link_chance)
                elif r < 0.92:
                    self.preformatted()
                elif r < 0.96:
                    self.table()
                else:
                    self.emit("<center>%s</center>\n" % self.sentence(0))
        self.emit("<h2>See also</h2>\n<ul>\n")
        while self.links < 50:
            self.emit("<li>%s\n" % self.link())
        self.emit("</ul>\n")
        self.emit('<p><a href="index.htm">Back to the guide</a> &middot; '
                  '<a href="#top">top of the page</a></p>\n</body>\n</html>\n')
        text = "".join(self.out)
        if self.index % 4 == 1:
            text = text.replace("\n", "\r\n")  # files from DOS editors end lines in CR LF
        return text.encode("latin-1")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--size", type=int, default=24000,
                        help="mean size of a page's HTML in bytes")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--long-names", action="store_true",
                        help="name the pages chapter-NNNN-of-the-guide.html")
    args = parser.parse_args()
    global LONG_NAMES
    LONG_NAMES = args.long_names
    if args.pages < 2:
        parser.error("a set has at least 2 pages")
    os.makedirs(args.directory, exist_ok=True)
    total = 0
    for i in range(args.pages):
        rng = random.Random(args.seed * 1000003 + i)
        size = int(args.size * rng.uniform(0.6, 1.4))
        data = Page(rng, i, args.pages, size).write()
        with open(os.path.join(args.directory, page_name(i)), "wb") as f:
            f.write(data)
        total += len(data)
    print("%d pages, %d bytes of HTML in %s" % (args.pages, total, args.directory))


if __name__ == "__main__":
    main()
