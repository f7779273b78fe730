# SPDX-License-Identifier: GPL-3.0-or-later
"""The option sets of the recorded runs: each case one or more runs of
tessarine-cli from WORK (paths relative to it), each run's destination
listed after it. A case that changes its source works on a copy."""
import os
import shutil
from dataclasses import dataclass, field
from typing import Callable, List, Optional

import fixtures

SAMPLE = ["--title", "Tessarine sample album", "--thumb-scale", "height", "--thumb-height",
          "120", "--thumb-text", "both", "--page-text", "both", "--columns", "4", "--rows", "1",
          "--menu", "both"]
PAGED = ["--columns", "2", "--rows", "2", "--menu", "both", "--thumb-text", "both",
         "--page-text", "both", "--title", "Album page %d"]
NESTED = ["--html-name", "album #1.html", "--picture-dir", "pics/2004 x", "--preview-dir",
          "small%"]
GENERATED = "fixtures/generated"


@dataclass
class Step:
    arguments: List[str]
    destination: Optional[str] = None
    before: Optional[Callable[[str], None]] = None


@dataclass
class Case:
    name: str
    what: str
    steps: List[Step] = field(default_factory=list)


def run(name, what, options, source, before=None):
    """A case of one run of `options` over `source` into out/NAME."""
    destination = "out/" + name
    sources = [source] if source is not None else []
    return Case(name, what, [Step(options + sources + [destination], destination, before)])


def blocked_page_two(name):
    def block(work):
        os.makedirs(os.path.join(work, "out", name, "0index.html"))
    return block


# The update cases' changes between runs, on their copy of the album.
def touch_add_remove_replace(album):
    def change(work):
        root = os.path.join(work, album)
        spare = os.path.join(work, "fixtures/spare")
        later = fixtures.BASE_TIME + 1000 * fixtures.HOUR
        os.utime(os.path.join(root, "p001.png"), (later, later))
        shutil.copy2(os.path.join(spare, "added.jpg"), os.path.join(root, "p999 added.jpg"))
        os.remove(os.path.join(root, "p002.jpg"))
        shutil.copyfile(os.path.join(spare, "replacement.png"), os.path.join(root, "p006.png"))
        os.utime(os.path.join(root, "p006.png"), (later, later))
        os.utime(root, (later, later))
    return change


def copy_of(source, album, count=None):
    """Copies `source` to `album`, keeping only the first `count` files of
    its top folder (sub-folders whole)."""
    def copy(work):
        fixtures.copy_album(work, source, album)
        if count is None:
            return
        root = os.path.join(work, album)
        files = sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n)))
        for name in files[count:]:
            os.remove(os.path.join(root, name))
        os.utime(root, (fixtures.BASE_TIME, fixtures.BASE_TIME))
    return copy


def update_case(name, what, options, count=None):
    album = "albums/" + name
    destination = "out/" + name
    arguments = ["--update"] + options + [album, destination]
    change = touch_add_remove_replace(album)
    return Case(name, what, [
        Step(options + [album, destination], destination, copy_of(GENERATED, album, count)),
        Step(arguments, destination),
        Step(arguments, destination),
        Step(arguments, destination, change),
        Step(arguments, destination),
    ])


def stopped_update_case(name, what):
    """An update whose run stops at index page 3 (a folder has its name),
    leaving its journal; then the folder goes and the next updates run."""
    destination = "out/" + name
    arguments = ["--update", "--columns", "2", "--rows", "2", GENERATED, destination]
    blocked = os.path.join(destination, "1index.html")

    def unblock(work):
        os.rmdir(os.path.join(work, blocked))
    return Case(name, what, [
        Step(arguments, destination, lambda work: os.makedirs(os.path.join(work, blocked))),
        Step(arguments, destination, unblock),
        Step(arguments, destination),
    ])


CASES = [
    Case("cli-texts", "help, version and usage errors", [
        Step(["--help"]), Step(["--version"]), Step([]), Step(["only-source"]),
        Step(["--menu", "sideways", "a", "b"]), Step(["--jobs", "0", "a", "b"]),
        Step(["--list-albums", "fixtures/gallery.sg"]),
        Step(["--list-albums", "fixtures/generated/notes.txt"]),
        Step(["--gallery", "fixtures/gallery.sg", "--album", "9", "out/never"]),
    ]),
    run("sample-classic", "the sample album as make sample makes it", SAMPLE, "fixtures/sample"),
    run("sample-modern", "the sample album, modern style, the same options",
        ["--style", "modern"] + SAMPLE, "fixtures/sample"),
    run("browser-classic-paged", "browser album: pages of four, menus both", PAGED,
        "fixtures/browser"),
    run("browser-classic-nested", "browser album: nested folder names to encode",
        NESTED + ["--menu", "bottom", "--thumb-text", "filename"], "fixtures/browser"),
    run("browser-classic-reencoded", "browser album: pictures re-encoded, thumbnails by width",
        ["--reencode", "pixels", "--width", "640", "--height", "480", "--thumb-scale", "width",
         "--thumb-width", "120"], "fixtures/browser"),
    run("browser-modern-default", "browser album: modern style", ["--style", "modern"],
        "fixtures/browser"),
    run("browser-modern-paged", "browser album: modern, pages of four",
        ["--style", "modern"] + PAGED, "fixtures/browser"),
    run("browser-modern-nested", "browser album: modern, nested folder names",
        ["--style", "modern"] + NESTED + ["--thumb-text", "both", "--page-text", "both"],
        "fixtures/browser"),
    run("browser-classic-aborted", "browser album: page 2's name taken by a folder",
        ["--columns", "2", "--rows", "2"], "fixtures/browser",
        blocked_page_two("browser-classic-aborted")),
    run("browser-modern-aborted", "browser album: modern, page 2's name taken by a folder",
        ["--style", "modern", "--columns", "2", "--rows", "2"], "fixtures/browser",
        blocked_page_two("browser-modern-aborted")),
    run("classic-default", "generated pictures, every setting at its default", [], GENERATED),
    run("classic-reencode", "re-encoded to 160 x 120 with Lanczos, quality 90, colours",
        ["--reencode", "pixels", "--width", "160", "--height", "120", "--filter", "lanczos",
         "--quality", "90", "--background", "102030", "--text-color", "eeeeee",
         "--link-color", "ffcc00", "--vlink-color", "cc9900"], GENERATED),
    run("classic-reencode-scaled", "re-encoded by height, thumbnails by percent, bicubic",
        ["--reencode", "height", "--height", "100", "--thumb-scale", "percent", "--thumb-width",
         "20", "--thumb-height", "20", "--filter", "bicubic", "--thumb-text", "comment",
         "--page-text", "comment"], GENERATED),
    run("classic-fast", "fast thumbnails of copied JPEGs, thumbnails 80 wide",
        ["--fast-thumbnails", "--thumb-scale", "width", "--thumb-width", "80", "--columns", "8",
         "--rows", "3", "--menu", "bottom"], GENERATED),
    run("modern-default", "generated pictures, modern style", ["--style", "modern"], GENERATED),
    run("modern-sizes", "modern, 120 px thumbnails (2x) and 300 px web versions, quality 70",
        ["--style", "modern", "--modern-thumb", "120", "--modern-picture", "300", "--quality",
         "70", "--thumb-text", "both", "--page-text", "both", "--filter", "spline"], GENERATED),
    run("modern-fast", "modern, fast thumbnails", ["--style", "modern", "--fast-thumbnails"],
        GENERATED),
    run("classic-recursive", "each sub-folder an album", ["--recursive", "--thumb-text",
                                                          "filename"], GENERATED),
    run("modern-recursive", "modern, each sub-folder an album, sorted by date",
        ["--style", "modern", "--recursive", "--sort", "date"], GENERATED),
    run("classic-sort-date", "sorted by the date taken, else modified",
        ["--sort", "date", "--thumb-text", "both"], GENERATED),
    run("modern-sort-date-desc", "modern, newest first", ["--style", "modern", "--sort",
                                                          "date-desc"], GENERATED),
    run("gallery-all", "every album of the gallery database", ["--gallery", "fixtures/gallery.sg",
                                                                 "--thumb-text", "both"], None),
    run("gallery-album-modern", "the database's third album, modern",
        ["--gallery", "fixtures/gallery.sg", "--album", "3", "--style", "modern"], None),
    Case("project", "a project file's settings and selection, then options over it", [
        Step(["--project", "fixtures/gallery.project"], "out/project"),
        Step(["--project", "fixtures/gallery.project", "--style", "modern", "--title",
              "Options win", GENERATED, "out/project-modern"], "out/project-modern"),
    ]),
    run("broken", "pictures that do not decode, a cap of 1 megapixel, every skip named",
        ["--verbose", "--max-megapixels", "1"], "fixtures/broken"),
    run("broken-modern", "the same, modern style", ["--style", "modern"], "fixtures/broken"),
    update_case("update-classic", "a full run, then --update: first over it, unchanged, after a "
                "touch, an addition, a removal and a replacement, unchanged again", [], 40),
    stopped_update_case("update-stopped", "an update stopped at index page 3, leaving its "
                        "journal; the next updates after the way is clear"),
    update_case("update-modern-recursive", "the same, modern, sub-folders, sorted by date",
                ["--style", "modern", "--recursive", "--sort", "date"], 30),
]
