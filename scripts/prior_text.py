#!/usr/bin/env python3
"""Prints the Korean (or, with --english, English) text of unpacked Debian
packages, one piece per line.

Korean: every Korean message catalogue (locale/ko/LC_MESSAGES/*.mo: the
translations only) and every Korean HTML page (in a "ko" folder or named
*.ko.html). English: every English HTML page (in an "en-US" folder or named
*.en.html), without its preformatted blocks (program output, files, code).
Files are read in sorted path order, so the same packages give the same
text. Markup and scripts are dropped; what is not a letter of the language
is left for the model builder to treat as the space between words.
"""
import gettext
import html.parser
import pathlib
import sys


class PageText(html.parser.HTMLParser):
    def __init__(self, skipped):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.skipped = skipped
        self.skipping = 0

    def handle_starttag(self, tag, attrs):
        if tag in self.skipped:
            self.skipping += 1

    def handle_endtag(self, tag):
        if tag in self.skipped and self.skipping:
            self.skipping -= 1

    def handle_data(self, data):
        if not self.skipping and data.strip():
            self.lines.append(" ".join(data.split()))


def catalogue_lines(path):
    with open(path, "rb") as f:
        catalogue = gettext.GNUTranslations(f)._catalog
    for key in sorted(catalogue, key=repr):
        if key == "" or (isinstance(key, tuple) and key[0] == ""):
            continue  # the catalogue's own header
        yield " ".join(catalogue[key].split())


def page_lines(path, skipped):
    parser = PageText(skipped)
    parser.feed(path.read_text(encoding="utf-8", errors="replace"))
    parser.close()
    return parser.lines


def korean(path):
    parts = path.parts
    if path.suffix == ".mo":
        return "ko" in parts and "LC_MESSAGES" in parts
    if path.suffix in (".html", ".xhtml", ".htm"):
        return "ko" in parts or path.name.endswith(".ko.html")
    return False


def english(path):
    if path.suffix in (".html", ".xhtml", ".htm"):
        return "en-US" in path.parts or path.name.endswith(".en.html")
    return False


def main(root, wanted, skipped):
    files = sorted(p for p in pathlib.Path(root).rglob("*") if p.is_file() and wanted(p))
    out = sys.stdout
    for path in files:
        lines = catalogue_lines(path) if path.suffix == ".mo" else page_lines(path, skipped)
        for line in lines:
            if line:
                out.write(line + "\n")


if __name__ == "__main__":
    args = sys.argv[1:]
    language = english if args[:1] == ["--english"] else korean
    args = args[1:] if language is english else args
    if len(args) != 1:
        sys.exit("usage: prior_text.py [--english] UNPACKED-PACKAGES-DIR")
    # English manuals show program output and files in preformatted blocks:
    # not the words a person types.
    skipped = ("script", "style", "pre") if language is english else ("script", "style")
    main(args[0], language, skipped)
