#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks every href, src and srcset of every page of a gallery (and every
url() of its stylesheets): a relative address must lead to a file inside
the gallery folder that exists. Absolute http and https addresses (the
classic footer's validator and badge) are skipped; any other scheme
(javascript:, data:, file:) and addresses that start at another host or
at the file system's root are faults, since a gallery must stand alone.

    check_links.py --manifest galleries.json   every complete gallery in it
    check_links.py FOLDER [--first-page NAME]  one gallery folder

Exits 0 when every address holds, 1 with one line per fault otherwise.
"""
import argparse
import html.parser
import json
import os
import re
import sys
import urllib.parse

SKIPPED_SCHEMES = ("http", "https")
URL_ATTRIBUTES = ("href", "src")
CHARSET = re.compile(rb"charset\s*=\s*[\"']?([A-Za-z0-9_-]+)", re.IGNORECASE)
CSS_URL = re.compile(r"url\(\s*([\"']?)([^\"')]*)\1\s*\)")


class AddressCollector(html.parser.HTMLParser):
    """Gathers the addresses a page asks the browser to follow or fetch."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.addresses = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if name in URL_ATTRIBUTES:
                self.addresses.append((tag, name, value))
            elif name == "srcset":
                # "a.jpg 1x, b.jpg 2x": the address is each candidate's
                # first word.
                for candidate in value.split(","):
                    words = candidate.split()
                    if words:
                        self.addresses.append((tag, name, words[0]))

    handle_startendtag = handle_starttag


def page_charset(raw):
    """The page's declared charset, as a browser would take it."""
    found = CHARSET.search(raw[:2048])
    name = found.group(1).decode("ascii").lower() if found else "windows-1252"
    return "latin-1" if name in ("iso-8859-1", "windows-1252") else name


def target_of(address, charset):
    """The percent-decoded path bytes an address names, without its query
    and fragment, or None when the address is skipped (absolute web
    address, a fragment of this page). Raises ValueError for an address a
    gallery must not hold."""
    parts = urllib.parse.urlsplit(address)
    if parts.scheme:
        if parts.scheme.lower() in SKIPPED_SCHEMES:
            return None
        raise ValueError("leaves the gallery through the %s: scheme" % parts.scheme)
    if parts.netloc or address.startswith("//"):
        raise ValueError("names another host")
    if parts.path == "":
        return None
    if parts.path.startswith("/"):
        raise ValueError("starts at the file system's root")
    # Bytes outside ASCII are sent as the page's charset encodes them.
    return urllib.parse.unquote_to_bytes(parts.path.encode(charset, "surrogateescape"))


def addresses_of(path):
    with open(path, "rb") as page:
        raw = page.read()
    if path.endswith(b".css"):
        text = raw.decode("utf-8", "surrogateescape")
        return "utf-8", [("css", "url", match.group(2)) for match in CSS_URL.finditer(text)]
    charset = page_charset(raw)
    collector = AddressCollector()
    collector.feed(raw.decode(charset, "surrogateescape"))
    collector.close()
    return charset, collector.addresses


def check_file(root, path):
    """Faults of one page or stylesheet, as printable lines."""
    faults = []
    charset, addresses = addresses_of(path)
    folder = os.path.dirname(path)
    for tag, attribute, address in addresses:
        where = "%s: <%s %s=\"%s\">" % (os.fsdecode(os.path.relpath(path, root)), tag,
                                         attribute, address)
        try:
            target = target_of(address, charset)
        except ValueError as reason:
            faults.append("%s %s" % (where, reason))
            continue
        if target is None:
            continue
        resolved = os.path.normpath(os.path.join(folder, target))
        if os.path.commonpath([root, resolved]) != root:
            faults.append("%s leads out of the gallery folder" % where)
        elif not os.path.isfile(resolved):
            faults.append("%s: no such file %s" % (where, os.fsdecode(resolved)))
    return faults


def gallery_files(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith((b".html", b".css")):
                yield os.path.join(folder, name)


def check_gallery(folder, first_page):
    """Faults of a gallery folder; its first page must be there too."""
    root = os.path.normpath(os.path.abspath(os.fsencode(folder)))
    faults = []
    if not os.path.isfile(os.path.join(root, os.fsencode(first_page))):
        faults.append("%s: the first page %s is missing" % (os.fsdecode(root), first_page))
    pages = 0
    for path in gallery_files(root):
        pages += 1
        faults.extend(check_file(root, path))
    return pages, faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", nargs="?")
    parser.add_argument("--first-page", default="index.html")
    parser.add_argument("--manifest")
    args = parser.parse_args()
    if args.manifest:
        with open(args.manifest) as manifest:
            galleries = json.load(manifest)["galleries"]
    elif args.folder:
        galleries = [{"name": args.folder, "folder": args.folder,
                      "first_page": args.first_page, "complete": True}]
    else:
        parser.error("give a gallery folder or --manifest")
    all_faults = []
    for gallery in galleries:
        if not gallery["complete"]:
            # A stopped run keeps the "Next" of its last page by design.
            print("%s: skipped, its run was stopped" % gallery["name"])
            continue
        pages, faults = check_gallery(gallery["folder"], gallery["first_page"])
        print("%s: %d files, %d faults" % (gallery["name"], pages, len(faults)))
        all_faults.extend(faults)
    for fault in all_faults:
        print("FAULT " + fault)
    return 1 if all_faults else 0


if __name__ == "__main__":
    sys.exit(main())
