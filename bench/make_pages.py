#!/usr/bin/env python3
"""Writes a help set of N pages for the benchmark: realistic help HTML in ISO 8859-1, or with
--modern in HTML5 and UTF-8.

Every page has a title, headings with named anchors, paragraphs with inline markup, lists,
definition lists, preformatted blocks, tables now and then, character references and 8-bit
Latin-1 letters, and about 50 links: to other pages, to anchors in other pages and in itself,
to Tarvo's own help pages, and to outside documents (which the converter drops). Page 0 is
index.htm, so a set of 2000 pages fills the 2000 Ids from 15000 to 16999 exactly. The set is the
same for the same arguments.

A modern set holds what the HTML5 manuals that documentation generators write hold: a head of
metas, style sheets and scripts, NAV bars and a side bar of links, DIV and SECTION blocks with
id anchors and heading links to them, accented letters and punctuation as UTF-8 and as named
and numeric references, inline code in SPANs, lists whose items are paragraphs, tables with
head and body, code blocks whose PRE lines run long, a search form, and SCRIPT and STYLE
elements with markup-like text inside. Its pages are named index.html and topicNNNN.html.

    make_pages.py DIR [--pages N] [--size BYTES] [--seed S] [--long-names] [--modern]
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
MODERN = False  # --modern: HTML5 pages in UTF-8


def page_name(i):
    if i == 0:
        return "index.html" if MODERN else "index.htm"
    if LONG_NAMES:
        return "chapter-%04d-of-the-guide.html" % i
    return ("topic%04d.html" if MODERN else "topic%04d.htm") % i


class Page:
    def __init__(self, rng, index, count, size):
        self.rng = rng
        self.index = index
        self.count = count
        self.size = size
        self.out = []
        self.length = 0
        self.links = 0

    encoding = "latin-1"

    def emit(self, text):
        self.out.append(text)
        self.length += len(text.encode(self.encoding))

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


# Words with letters beyond ASCII and typographic punctuation, written as UTF-8 in a modern
# page: accented names, quotes and dashes, and signs that code page 437 lacks.
UTF8_WORDS = LATIN1_WORDS + (
    "don\u2019t it\u2019s \u201cmarker\u201d \u2018route\u2019 \u2014 \u2013 \u2026 "
    "\u20ac12 \u2192 \u2264 \u00bd \u00b0C \u2122 \u03b1 \u2713 \u00a7 \u00d7"
).split()

# The references of a modern page: HTML5 names (a legacy one without ';' too), decimal and
# hexadecimal numbers.
MODERN_ENTITIES = ("&amp;", "&lt;", "&gt;", "&quot;", "&eacute;", "&rsquo;", "&ldquo;",
                   "&rdquo;", "&mdash;", "&ndash;", "&hellip;", "&nbsp;", "&copy;", "&euro;",
                   "&rarr;", "&para;", "&#8212;", "&#x2019;", "&#233;", "&#39;", "&#x3B1;",
                   "&amp", "&times;", "&larr;")

STYLE_SHEET = """body { font-family: sans-serif; margin: 0 auto; max-width: 60em; }
div.body > p:first-child::before { content: "<>"; }
a.headerlink { visibility: hidden; } h1:hover > a.headerlink { visibility: visible; }
pre { overflow: auto; white-space: pre; } table.docutils td, table.docutils th { padding: 2px; }
"""

SCRIPT = """var DOCUMENTATION_OPTIONS = { URL_ROOT: "./", VERSION: "2.4", FILE_SUFFIX: ".html" };
function highlight(node, text) {
  if (node.nodeType === 3 && text.length > 0 && node.nodeValue.indexOf(text) >= 0) {
    var span = "<span class=\\"highlighted\\">" + text + "</span>";
    node.parentNode.innerHTML = node.parentNode.innerHTML.replace(text, span);
  }
  for (var i = 0; i < node.childNodes.length && i < 100; i++) highlight(node.childNodes[i], text);
}
"""


class ModernPage(Page):
    """A page as the documentation generators of today write it: HTML5 in UTF-8."""

    encoding = "utf-8"

    def word(self):
        r = self.rng.random()
        if r < 0.04:
            return self.rng.choice(UTF8_WORDS)
        if r < 0.06:
            return self.rng.choice(WORDS) + self.rng.choice(MODERN_ENTITIES)
        if r < 0.07:
            return self.rng.choice(MODERN_ENTITIES[4:]) + self.rng.choice(WORDS)
        return self.rng.choice(WORDS)

    def link(self):
        """An A element as a generator writes it: classes, titles, the text in a SPAN."""
        self.links += 1
        r = self.rng.random()
        text = " ".join(self.word() for _ in range(self.rng.randint(1, 4)))
        if r < 0.45:
            return ('<a class="reference internal" href="%s"><span class="doc">%s</span></a>' %
                    (page_name(self.other_page()), text))
        if r < 0.75:
            return ('<a class="reference internal" href="%s#sec%d" title="%s">'
                    '<span class="std std-ref">%s</span></a>' %
                    (page_name(self.other_page()), self.rng.randint(1, ANCHORS_PER_PAGE),
                     self.rng.choice(WORDS), text))
        if r < 0.88:
            return ('<a class="reference internal" href="#sec%d"><span class="std std-ref">'
                    '%s</span></a>' % (self.rng.randint(1, ANCHORS_PER_PAGE), text))
        if r < 0.95:
            return '<a href="QX-%d.htm">%s</a>' % (self.rng.choice((100, 101)), text)
        return ('<a class="reference external" href="https://example.org/tarvo/%s?lang=en&amp;'
                'v=2">%s</a>' % (page_name(self.other_page()), text))

    def sentence(self, link_chance):
        parts = []
        for n in range(self.rng.randint(8, 22)):
            r = self.rng.random()
            if r < link_chance:
                parts.append(self.link())
            elif r < link_chance + 0.03:
                parts.append("<strong>%s</strong>" % self.word())
            elif r < link_chance + 0.05:
                parts.append("<em>%s %s</em>" % (self.word(), self.word()))
            elif r < link_chance + 0.08:
                parts.append('<code class="docutils literal notranslate"><span class="pre">'
                             '%s()</span></code>' % self.rng.choice(WORDS))
            else:
                parts.append(self.word())
        parts[0] = parts[0][:1].upper() + parts[0][1:]
        return " ".join(parts) + self.rng.choice((".", ".", ".", "!", "?", ":"))

    def bullet_list(self, link_chance):
        tag = self.rng.choice(("ul", "ol"))
        self.emit('<%s class="simple">\n' % tag)
        for _ in range(self.rng.randint(3, 8)):
            self.emit(self.wrapped("<li><p>" + self.sentence(link_chance) + "</p></li>"))
        self.emit("</%s>\n" % tag)

    def definition_list(self, link_chance):
        self.emit('<dl class="simple">\n')
        for _ in range(self.rng.randint(2, 5)):
            self.emit('<dt id="term-%s-%d"><strong>%s</strong> <em>%s</em></dt>\n' % (
                self.rng.choice(WORDS), self.rng.randrange(1000), self.word(), self.word()))
            self.emit(self.wrapped("<dd><p>" + self.sentence(link_chance) + " " +
                                   self.sentence(link_chance) + "</p>\n</dd>"))
        self.emit("</dl>\n")

    def preformatted(self):
        """A code block with highlighting SPANs, whose lines run long now and then."""
        self.emit('<div class="highlight-default notranslate"><div class="highlight"><pre>'
                  '<span></span>')
        for _ in range(self.rng.randint(4, 12)):
            indent = " " * self.rng.choice((0, 4, 8))
            count = self.rng.randint(2, 8) if self.rng.random() < 0.8 else self.rng.randint(20, 40)
            words = " ".join(self.rng.choice(WORDS) for _ in range(count))
            self.emit('%s<span class="n">%s</span> <span class="o">=</span> '
                      '<span class="s2">&quot;%s&quot;</span>  <span class="c1"># &lt;%d&gt;'
                      '</span>\n' % (indent, self.rng.choice(WORDS), words,
                                     self.rng.randint(0, 9999)))
        self.emit("</pre></div>\n</div>\n")

    def table(self):
        self.emit('<table class="docutils align-default">\n<thead>\n<tr class="row-odd">')
        self.emit("".join('<th class="head"><p>%s</p></th>' % self.word() for _ in range(3)))
        self.emit("</tr>\n</thead>\n<tbody>\n")
        for row in range(self.rng.randint(2, 5)):
            cells = "".join("<td><p>%s %s</p></td>" % (self.word(), self.word())
                            for _ in range(3))
            self.emit('<tr class="row-%s">%s</tr>\n' % ("even" if row % 2 == 0 else "odd", cells))
        self.emit("</tbody>\n</table>\n")

    def note(self):
        self.emit('<div class="admonition note">\n<p class="admonition-title">Note</p>\n')
        self.emit(self.wrapped("<p>" + self.sentence(0) + "</p>"))
        self.emit("</div>\n")

    def navigation(self, title):
        previous = page_name(max(0, self.index - 1))
        following = page_name(min(self.count - 1, self.index + 1))
        self.emit('<nav class="related" role="navigation" aria-label="related navigation">\n'
                  "<h3>Navigation</h3>\n<ul>\n")
        self.emit('<li class="right" style="margin-right: 10px"><a href="%s" title="%s" '
                  'accesskey="N">next</a> |</li>\n' % (following, self.rng.choice(WORDS)))
        self.emit('<li class="right"><a href="%s" title="%s" accesskey="P">previous</a> |</li>\n'
                  % (previous, self.rng.choice(WORDS)))
        self.emit('<li class="nav-item nav-item-0"><a href="index.html">Traveller&#8217;s '
                  "Guide</a> &#187;</li>\n")
        self.emit('<li class="nav-item nav-item-this"><a href="">%s</a></li>\n</ul>\n</nav>\n'
                  % title)

    def sidebar(self):
        self.emit('<div class="sphinxsidebar" role="navigation" aria-label="main navigation">\n'
                  '<div class="sphinxsidebarwrapper">\n<h3><a href="index.html">Table of '
                  "Contents</a></h3>\n<ul>\n")
        for section in range(1, ANCHORS_PER_PAGE + 1, 3):
            self.emit('<li class="toctree-l1"><a class="reference internal" href="#sec%d">'
                      "%s</a></li>\n" % (section, self.word()))
        self.emit("</ul>\n")
        self.emit('<div id="searchbox" role="search">\n<h3 id="searchlabel">Quick search</h3>\n'
                  '<form class="search" action="search.html" method="get">\n'
                  '<input type="text" name="q" aria-labelledby="searchlabel" autocomplete="off" '
                  'spellcheck="false"/>\n<input type="submit" value="Go" />\n</form>\n</div>\n'
                  '<script>document.getElementById("searchbox").style.display = "block";'
                  "</script>\n</div>\n</div>\n")

    def write(self):
        rng = self.rng
        title = " ".join(self.word() for _ in range(rng.randint(2, 5))).title()
        self.emit('<!DOCTYPE html>\n\n<html lang="en">\n  <head>\n    <meta charset="utf-8" />\n'
                  '    <meta name="viewport" content="width=device-width, initial-scale=1.0" />\n')
        self.emit("    <title>%s &#8212; Traveller&rsquo;s Guide</title>\n" % title)
        self.emit('    <link rel="stylesheet" type="text/css" href="_static/guide.css" />\n'
                  '    <script data-url_root="./" id="documentation_options" '
                  'src="_static/documentation_options.js"></script>\n')
        self.emit("    <style>\n%s    </style>\n    <script>\n%s    </script>\n" %
                  (STYLE_SHEET, SCRIPT))
        self.emit('    <link rel="index" title="Index" href="index.html" />\n  </head><body>\n')
        self.navigation(title)
        self.emit('<div class="document">\n<div class="documentwrapper">\n'
                  '<div class="body" role="main">\n')
        self.emit('<section id="top">\n<h1>%s<a class="headerlink" href="#top" '
                  'title="Permalink to this heading">\u00b6</a></h1>\n' % title)
        # About 50 links a page, as in a classic page.
        link_chance = 80.0 / max(1.0, self.size / 5.5)
        for section in range(1, ANCHORS_PER_PAGE + 1):
            heading = " ".join(self.word() for _ in range(rng.randint(2, 6)))
            level = "h2" if section % 3 else "h3"
            self.emit('<section id="sec%d">\n<%s>%s<a class="headerlink" href="#sec%d" '
                      'title="Permalink to this heading">\u00b6</a></%s>\n' %
                      (section, level, heading, section, level))
            # The head, the bars and the scripts take about 5 KB of the page's size.
            target = (self.size - 5000) * section // (ANCHORS_PER_PAGE + 1)
            while self.length < target:
                r = rng.random()
                if r < 0.5:
                    self.paragraph(link_chance)
                elif r < 0.65:
                    self.bullet_list(link_chance)
                elif r < 0.75:
                    self.definition_list(link_chance)
                elif r < 0.87:
                    self.preformatted()
                elif r < 0.93:
                    self.table()
                else:
                    self.note()
            self.emit("</section>\n")
        self.emit('<section id="see-also">\n<h2>See also</h2>\n<ul class="simple">\n')
        while self.links < 50:
            self.emit("<li><p>%s</p></li>\n" % self.link())
        self.emit("</ul>\n</section>\n</section>\n</div>\n</div>\n</div>\n")
        self.sidebar()
        self.emit('<div class="footer" role="contentinfo">\n  &#169; <a href="index.html">'
                  "Copyright</a> 2024, the guide&rsquo;s writers.\n</div>\n")
        self.emit('<script src="_static/searchtools.js"></script>\n<script>if (window.x < 1 && '
                  'y > 2) { document.write("<p>" + y + "</p>"); }</script>\n  </body>\n</html>\n')
        return "".join(self.out).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--pages", type=int, default=2000)
    parser.add_argument("--size", type=int, default=24000,
                        help="mean size of a page's HTML in bytes")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--long-names", action="store_true",
                        help="name the pages chapter-NNNN-of-the-guide.html")
    parser.add_argument("--modern", action="store_true",
                        help="write HTML5 pages in UTF-8, as documentation generators do")
    args = parser.parse_args()
    global LONG_NAMES, MODERN
    LONG_NAMES = args.long_names
    MODERN = args.modern
    if args.pages < 2:
        parser.error("a set has at least 2 pages")
    os.makedirs(args.directory, exist_ok=True)
    total = 0
    for i in range(args.pages):
        rng = random.Random(args.seed * 1000003 + i)
        size = int(args.size * rng.uniform(0.6, 1.4))
        data = (ModernPage if MODERN else Page)(rng, i, args.pages, size).write()
        with open(os.path.join(args.directory, page_name(i)), "wb") as f:
            f.write(data)
        total += len(data)
    print("%d pages, %d bytes of HTML in %s" % (args.pages, total, args.directory))


if __name__ == "__main__":
    main()
