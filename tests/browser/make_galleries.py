#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the galleries the browser checks read: one album drawn by
browser_album, turned into galleries of each page style with settings that
move the pages around (several index pages, nested picture folders, names
that need percent-encoding, re-encoded pictures), plus one gallery whose
run stops half-way. Writes galleries.json beside them, which names each
gallery, its style, its first page and whether its run completed.

With --sample-maker, the sample album of make run (drawn by
tessarine-sample) is turned into a modern gallery too, and that one is the
gallery make screenshots renders: friendly names and comments, as a
newcomer's own pictures would have.

    make_galleries.py --cli TESSARINE_CLI --album-maker BROWSER_ALBUM --out DIR
        [--sample-maker TESSARINE_SAMPLE]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

# name, style, options.
CLASSIC = [
    ("classic-paged", ["--columns", "2", "--rows", "2", "--menu", "both",
                       "--thumb-text", "both", "--page-text", "both",
                       "--title", "Album page %d"]),
    ("classic-nested", ["--html-name", "album #1.html", "--picture-dir", "pics/2004 x",
                        "--preview-dir", "small%", "--menu", "bottom",
                        "--thumb-text", "filename"]),
    ("classic-reencoded", ["--reencode", "pixels", "--width", "640", "--height", "480",
                           "--thumb-scale", "width", "--thumb-width", "120"]),
]
MODERN = [
    ("modern-default", []),
    ("modern-paged", ["--columns", "2", "--rows", "2", "--menu", "both",
                      "--thumb-text", "both", "--page-text", "both",
                      "--title", "Album page %d"]),
    ("modern-nested", ["--html-name", "album #1.html", "--picture-dir", "pics/2004 x",
                       "--preview-dir", "small%", "--thumb-text", "both",
                       "--page-text", "both"]),
]
# The keys of the picture pages are tried on the gallery with several
# index pages, where Escape must find the one that shows the picture.
KEYS_TRIED = "modern-paged"
# make screenshots shows this one, without a sample album: one index page,
# names and comments.
SHOWN = "modern-nested"
# With one, the sample album as the README shows it.
SAMPLE = ("modern-sample", ["--title", "Tessarine sample album",
                            "--thumb-text", "both", "--page-text", "both"])
# Page 2's file name taken by a folder: the run ends with "Cannot create
# file!" after page 1, whose "Next" leads nowhere by design.
ABORTED = ["--columns", "2", "--rows", "2"]
BLOCKED_PAGE = "0index.html"


def option_value(options, name, default):
    return options[options.index(name) + 1] if name in options else default


def run_gallery(cli, album, folder, style, options):
    style_option = ["--style", "modern"] if style == "modern" else []
    command = [cli, "--quiet"] + style_option + options + [album, folder]
    return subprocess.run(command, capture_output=True, text=True, errors="replace")


def make(cli, album, out, name, style, options, aborted=False):
    folder = os.path.join(out, name)
    if aborted:
        os.makedirs(os.path.join(folder, BLOCKED_PAGE))
    result = run_gallery(cli, album, folder, style, options)
    if (result.returncode != 0) != aborted:
        sys.stderr.write("%s: tessarine-cli ended with %d\n%s%s" % (
            name, result.returncode, result.stdout, result.stderr))
        sys.exit(1)
    return {"name": name, "style": style, "folder": folder,
            "first_page": option_value(options, "--html-name", "index.html"),
            "picture_dir": option_value(options, "--picture-dir", "pic"),
            "complete": not aborted, "keys": name == KEYS_TRIED,
            "screenshots": name == SHOWN,
            "options": options}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--album-maker", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--sample-maker")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    album = os.path.join(out, "album")
    subprocess.run([args.album_maker, album], check=True)
    galleries = []
    for style, table in (("classic", CLASSIC), ("modern", MODERN)):
        for name, options in table:
            galleries.append(make(args.cli, album, out, name, style, options))
        galleries.append(make(args.cli, album, out, style + "-aborted", style, ABORTED,
                              aborted=True))
    if args.sample_maker:
        sample_album = os.path.join(out, "sample-album")
        subprocess.run([args.sample_maker, sample_album], check=True)
        for gallery in galleries:
            gallery["screenshots"] = False
        name, options = SAMPLE
        sample = make(args.cli, sample_album, out, name, "modern", options)
        sample["screenshots"] = True
        galleries.append(sample)
    with open(os.path.join(out, "galleries.json"), "w") as manifest:
        json.dump({"album": album, "galleries": galleries}, manifest, indent=1)
    print("made %d galleries in %s" % (len(galleries), out))


if __name__ == "__main__":
    main()
