#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The link checker on small hand-made galleries: each faulty address of
the table is reported, and the addresses pages rightly hold pass."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

LATIN1_HEAD = b'<meta http-equiv="content-type" content="text/html; CHARSET=iso-8859-1">\n'
UTF8_HEAD = b'<meta charset="utf-8">\n'

# Files every fixture gallery holds; the pages refer to them.
FILES = [b"pic/a b.jpg", b"pic/caf\xe9.png", b"pic/h#1?.jpg", b"prev/a b.jpg",
         b"prev/a b@2x.jpg", b"index.html", b"style.css", b"nav.js"]

# (what, page head, markup in pic/p.html, reported?)
CASES = [
    ("quoted, percent-encoded", LATIN1_HEAD, b'<a href="a%20b.jpg">x</a>', False),
    ("unquoted as on classic pages", LATIN1_HEAD, b'<img src=a%20b.jpg >', False),
    ("Latin-1 byte encoded", LATIN1_HEAD, b'<img src="caf%E9.png">', False),
    ("Latin-1 byte raw on a Latin-1 page", LATIN1_HEAD, b'<img src="caf\xe9.png">', False),
    ("UTF-8 character encoded as Latin-1 byte", UTF8_HEAD, b'<img src="caf%E9.png">', False),
    ("UTF-8 page with the name's UTF-8 bytes", UTF8_HEAD, b'<img src="caf%C3%A9.png">', True),
    ("# and ? encoded", LATIN1_HEAD, b'<img src="h%231%3F.jpg">', False),
    ("# left raw cuts the name", LATIN1_HEAD, b'<img src="h#1?.jpg">', True),
    ("fragment and query after the name", UTF8_HEAD, b'<a href="a%20b.jpg?x=1#top">x</a>', False),
    ("up to the index page", LATIN1_HEAD, b'<a href="../index.html">x</a>', False),
    ("entity in the attribute", UTF8_HEAD, b'<a href="a&#32;b.jpg">x</a>', False),
    ("srcset candidates", UTF8_HEAD,
     b'<img src="../prev/a%20b.jpg" srcset="../prev/a%20b.jpg 1x, ../prev/a%20b@2x.jpg 2x">',
     False),
    ("srcset 2x missing", UTF8_HEAD,
     b'<img src="../prev/a%20b.jpg" srcset="../prev/gone.jpg 2x">', True),
    ("stylesheet and script", UTF8_HEAD,
     b'<link rel="stylesheet" href="../style.css"><script src="../nav.js"></script>', False),
    ("footer's absolute addresses skipped", LATIN1_HEAD,
     b'<a href="http://validator.example/check?uri=referer">'
     b'<img src="https://badge.example/Icons/valid-html401"></a>', False),
    ("fragment only", UTF8_HEAD, b'<a href="#main">x</a>', False),
    ("missing file", LATIN1_HEAD, b'<a href="b.jpg.html">x</a>', True),
    ("unencoded space is the name", LATIN1_HEAD, b'<a href="a b.jpg">x</a>', False),
    ("javascript: scheme", UTF8_HEAD, b'<a href="javascript:alert(1)">x</a>', True),
    ("data: scheme", UTF8_HEAD, b'<img src="data:image/png;base64,AAAA">', True),
    ("file: scheme", UTF8_HEAD, b'<img src="file:///etc/passwd">', True),
    ("another host", UTF8_HEAD, b'<img src="//evil.example/x.png">', True),
    ("the file system's root", UTF8_HEAD, b'<img src="/etc/passwd">', True),
    ("climbs out of the gallery", UTF8_HEAD, b'<img src="../../outside.jpg">', True),
    ("a folder is not a page", UTF8_HEAD, b'<a href="../prev">x</a>', True),
]


class LinkCheckerTest(unittest.TestCase):
    def make_gallery(self, folder, head, markup):
        for name in FILES:
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(b"<!doctype html>\n" + UTF8_HEAD if name.endswith(b".html") else b"")
        # A file just outside the gallery, so that climbing out finds one.
        with open(os.path.join(os.path.dirname(folder), b"outside.jpg"), "wb"):
            pass
        with open(os.path.join(folder, b"pic/p.html"), "wb") as page:
            page.write(b"<!doctype html>\n<html><head>\n" + head + b"</head><body>\n" + markup +
                       b"\n</body></html>\n")

    def test_table_of_addresses(self):
        for what, head, markup, reported in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as scratch:
                folder = os.path.join(os.fsencode(scratch), b"gallery")
                self.make_gallery(folder, head, markup)
                pages, faults = check_links.check_gallery(folder, "index.html")
                self.assertEqual(bool(faults), reported, faults)
                self.assertEqual(pages, 3)

    def test_stylesheet_urls(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = os.path.join(os.fsencode(scratch), b"gallery")
            self.make_gallery(folder, UTF8_HEAD, b"")
            with open(os.path.join(folder, b"style.css"), "w") as css:
                css.write("body { background: url('pic/a%20b.jpg') }\n"
                          "h1 { background: url(gone.png) }\n")
            _, faults = check_links.check_gallery(folder, "index.html")
            self.assertEqual(len(faults), 1, faults)
            self.assertIn("gone.png", faults[0])

    def test_missing_first_page(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = os.path.join(os.fsencode(scratch), b"gallery")
            self.make_gallery(folder, UTF8_HEAD, b"")
            _, faults = check_links.check_gallery(folder, "start.html")
            self.assertEqual(len(faults), 1, faults)
            self.assertIn("start.html", faults[0])


if __name__ == "__main__":
    unittest.main()
