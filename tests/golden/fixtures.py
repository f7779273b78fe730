# SPDX-License-Identifier: GPL-3.0-or-later
"""The input albums of the recorded runs, made the same on every run and
machine: the pictures come from fixed tables, every file and folder gets a
fixed modification time, and the runs see a fixed environment.

Under WORK/fixtures:
  sample/     tessarine-sample's album
  browser/    the browser checks' album (browser_album)
  generated/  a few hundred pictures of every format, sizes from 9 to 2,600
              pixels, EXIF dates (some equal) and orientations, awkward and
              clashing names, file comments, sub-folders two deep
  broken/     pictures that do not decode among three that do
  spare/      pictures the update cases add or put over others
  gallery.sg  a gallery database of the other viewer over generated/
  gallery.project  a project file of the window over generated/
"""
import hashlib
import os
import shutil
import subprocess

# 2020-09-13 12:26:40 UTC; each generated picture an hour after the one
# before, every seventh at the time of the one before (a tie for --sort).
BASE_TIME = 1_600_000_000
HOUR = 3600
COMMENT = "user.xdg.comment"

KINDS = ["jpeg", "png", "jpeg-progressive", "gif", "webp", "tiff", "png-alpha", "jpeg",
         "webp-lossless", "png-gray", "gif-animated", "jpeg-gray", "png-interlaced", "webp-alpha"]
EXTENSIONS = {"jpeg": "jpg", "png": "png", "gif": "gif", "webp": "webp", "tiff": "tif",
              "heic": "heic"}
# Formats whose files carry an EXIF block (TIFF keeps its own tags).
EXIF_KINDS = ("jpeg", "png", "webp", "heic", "tiff")

# (folder, name, kind, width, height, comment) of the pictures that are
# there for their names or their size.
NAMED = [
    ("", "clash a.jpg", "jpeg", 120, 90, ""),
    ("", "clash0a.jpg", "jpeg", 90, 120, ""),
    ("", "Same.JPG", "jpeg", 64, 64, ""),
    ("", "same.jpg", "png", 64, 64, ""),
    ("", "x.jpg", "jpeg", 100, 50, "the plain one"),
    ("", "x.jpg.jpg", "jpeg", 50, 100, ""),
    ("", "x.web.jpg", "jpeg", 80, 80, ""),
    ("", "x", "jpeg", 70, 70, "no extension"),
    ("", "style.css", "png", 40, 40, ""),
    ("", "caf\u00e9 cr\u00e8me.jpg", "jpeg", 300, 200,
     "Caf\u00e9 cr\u00e8me, s'il vous pla\u00eet"),
    ("", "K\u00f6ln stra\u00dfe.png", "png", 200, 300, ""),
    ("", b"\xe9t\xe9 latin1.png", "png", 150, 150, ""),
    ("", "\u6771\u4eac.webp", "webp", 160, 120, "\u6771\u4eac\u306e\u591c"),
    ("", "-leading dash.jpg", "jpeg", 60, 40, ""),
    ("", "<b>&amp; \"q\" 'a' #1?%41.jpg", "jpeg", 90, 60, "<script>alert(1)</script> & more"),
    ("", "100%.gif", "gif", 50, 50, ""),
    ("", "two  spaces .jpg", "jpeg", 40, 60, "a comment far longer than the seventy-nine "
                                             "bytes that a page shows of it, cut there"),
    ("", "big landscape.jpg", "jpeg", 2600, 1700, "Larger than the web version"),
    ("", "big portrait.png", "png", 1100, 1900, ""),
    ("", "big square.webp", "webp", 1500, 1500, ""),
    ("", "big scan.tif", "tiff", 1300, 1000, ""),
    ("", "wide strip.jpg", "jpeg", 2400, 60, ""),
    ("", "tall strip.png", "png", 40, 1800, ""),
    ("", "tiny.gif", "gif", 9, 9, ""),
    ("", "photo one.heic", "heic", 640, 480, "A HEIF picture"),
    ("", "photo two.heic", "heic", 200, 260, ""),
    ("2019 summer", "photo three.heic", "heic", 300, 200, ""),
]
# Sub-folders of generated/ (for --recursive) and how many numbered
# pictures each holds; the top folder holds the rest.
FOLDERS = [("", 190), ("2019 summer", 40), ("2019 summer/day two", 12),
           ("\u00dcml\u00e4ut f\u00f6lder", 20), ("z last/deeper/deepest", 6)]
EMPTY_FOLDERS = ["empty album"]


def run_environment(extra=()):
    """The environment of every run of the program: a fixed time zone and
    locale, none of the program's debug or kernel switches."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TZ": "UTC",
                   "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/")}
    # The sanitizer build's options and suppressions; they change no output.
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    for item in extra:
        name, _, value = item.partition("=")
        environment[name] = value
    return environment


def date_of(index):
    """The EXIF date of picture `index`: none for every fifth, else one of a
    few hundred, every eleventh the same as the one before."""
    if index % 5 == 4:
        return "-"
    n = index - 1 if index % 11 == 10 else index
    return "20%02d:%02d:%02d %02d:%02d:%02d" % (10 + n * 7 % 13, 1 + n * 5 % 12, 1 + n * 3 % 28,
                                                n * 7 % 24, n * 13 % 60, n * 17 % 60)


def picture_table():
    """The lines for golden_pictures, and each picture's comment and time."""
    rows = []
    index = 0
    for folder, count in FOLDERS:
        for n in range(count):
            kind = KINDS[index % len(KINDS)]
            extension = EXTENSIONS[kind.split("-")[0]]
            width = 12 + index * 37 % 230
            height = 12 + index * 53 % 190
            name = "p%03d.%s" % (index, extension) if index % 9 else "pic %03d.%s" % (index,
                                                                                     extension)
            rows.append((folder, name, kind, width, height, index,
                         "Comment %d" % index if index % 13 == 0 else ""))
            index += 1
    for folder, name, kind, width, height, comment in NAMED:
        rows.append((folder, name, kind, width, height, index, comment))
        index += 1
    return rows


def table_line(kind, width, height, seed):
    exif = kind.split("-")[0] in EXIF_KINDS
    date = date_of(seed) if exif else "-"
    orientation = 1 + seed % 8 if exif and kind.startswith("jpeg") and seed % 3 == 0 else 0
    return "%s\t%d\t%d\t%d\t%s\t%d\t" % (kind, width, height, seed, date, orientation)


def draw(pictures, entries):
    """Writes `entries` (kind, width, height, seed, path) with
    golden_pictures; the problem as a text, or None."""
    table = b"".join(table_line(k, w, h, s).encode() + os.fsencode(p) + b"\n"
                     for k, w, h, s, p in entries)
    result = subprocess.run([pictures], input=table, capture_output=True)
    if result.returncode != 0:
        raise SystemExit("golden_pictures failed:\n" + result.stderr.decode("utf-8", "replace"))
    if b"heic: no encoder" in result.stdout:
        return "libheif has no HEVC encoder here: the HEIF pictures cannot be drawn"
    return None


def set_comment(path, comment):
    os.setxattr(path, COMMENT, comment.encode())


def comments_work(folder):
    probe = os.path.join(folder, ".comment-probe")
    open(probe, "w").close()
    try:
        set_comment(probe, "x")
        return True
    except OSError:
        return False
    finally:
        os.remove(probe)


def make_generated(root, pictures):
    entries = []
    times = {}
    comments = {}
    for folder, name, kind, width, height, seed, comment in picture_table():
        directory = os.path.join(root, folder)
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(os.fsencode(directory), os.fsencode(name))
        entries.append((kind, width, height, seed, path))
        times[path] = BASE_TIME + HOUR * (seed - 1 if seed % 7 == 6 else seed)
        if comment:
            comments[path] = comment
    for folder in EMPTY_FOLDERS:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    problem = draw(pictures, entries)
    for path, comment in comments.items():
        set_comment(path, comment)
    with open(os.path.join(root, "notes.txt"), "w") as notes:
        notes.write("Not a picture.\n")
    return problem, times


def make_broken(root, pictures):
    """Three pictures that decode, then files that do not: a JPEG cut in
    half, a PNG cut after its header, garbage behind a JPEG's first bytes,
    an empty file, text named .jpg, a dangling link and a folder so named."""
    os.makedirs(root)
    good = [("jpeg", 120, 80, 1, "a good.jpg"), ("png", 80, 120, 2, "b good.png"),
            ("jpeg", 1250, 1000, 3, "c large.jpg"), ("jpeg", 300, 200, 4, "d cut.jpg"),
            ("png", 200, 200, 5, "e cut.png")]
    draw(pictures, [(k, w, h, s, os.path.join(root, n)) for k, w, h, s, n in good])
    for name, keep in (("d cut.jpg", 0.5), ("e cut.png", 0.1)):
        path = os.path.join(root, name)
        data = open(path, "rb").read()
        open(path, "wb").write(data[:int(len(data) * keep)])
    open(os.path.join(root, "f garbage.jpg"), "wb").write(
        b"\xff\xd8\xff\xe0" + bytes(range(256)) * 8)
    open(os.path.join(root, "g empty.jpg"), "wb").close()
    open(os.path.join(root, "h notes.jpg"), "w").write("Notes, not a picture.\n")
    os.symlink("nowhere.jpg", os.path.join(root, "i dangling.jpg"))
    os.makedirs(os.path.join(root, "j folder.jpg"))


def make_spare(root, pictures):
    os.makedirs(root)
    draw(pictures, [("jpeg", 140, 100, 901, os.path.join(root, "added.jpg")),
                    ("png", 100, 140, 902, os.path.join(root, "replacement.png")),
                    ("jpeg", 90, 90, 903, os.path.join(root, "replacement.jpg"))])


def photo(name, location, comment=None):
    text = "Photo\nNAME %s\nLOCATION %s\n" % (name, location)
    return text + ("COMMENT %s\n" % comment if comment is not None else "") + "END\n"


def make_gallery_file(path):
    """Two groups of albums over generated/: photos renamed and commented,
    one picture twice, one location that is missing, a directory album."""
    top = "fixtures/generated/"
    beach = "".join(photo("beach %02d.jpg" % n, top + "p%03d.jpg" % (n * 14), "Beach %d" % n)
                    for n in range(1, 9))
    town = (photo("town & square.jpg", top + "clash a.jpg", "<i>markup</i>") +
            photo("again.jpg", top + "clash a.jpg") +
            photo("missing.jpg", top + "no such file.jpg", "never there") +
            photo("caf\u00e9.png", top + "K\u00f6ln stra\u00dfe.png", "Stra\u00dfe") +
            photo("wide.jpg", top + "big landscape.jpg"))
    text = ("SGST\n1\n"
            "Group\nName Holidays\nAlbum\nName Beach\n" + beach + "End\n"
            "Album\nName Summer folder\nDirectory " + top + "2019 summer\nEnd\nEnd\n"
            "Group\nName Places\nAlbum\nName Town\n" + town + "End\nEnd\n")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def make_project_file(path):
    """A project file as the window saves one: title, folders and page
    names, the background colour only, a few options, and a selection of
    ten files by their position in the listing (one beyond its end)."""
    gray = 0x30303030 - (1 << 32) if 0x30303030 >= 1 << 31 else 0x30303030
    lines = ["TESSARINE_PROJECT", "From the project", "fixtures/generated", "out/project",
             "album.html", "pictures", "thumbs"]
    lines += [str(gray)] * 3 + [""] * 9
    lines += ["1", "1", "3", "1", "0", "64", "48", "1", "0", "320", "240", "4", "2", "2"]
    selection = [0, 3, 5, 8, 13, 21, 34, 55, 89, 400]
    lines += [str(len(selection))] + [str(n) for n in selection]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def fix_times(root, times):
    """Every file and folder under `root` its time from `times`, else the
    base time; folders last, as setting a file's time leaves them alone."""
    broot = os.fsencode(root)
    for folder, folders, names in os.walk(broot, topdown=False):
        for name in names + folders:
            path = os.path.join(folder, name)
            stamp = times.get(path, BASE_TIME)
            os.utime(path, (stamp, stamp), follow_symlinks=False)
    os.utime(broot, (BASE_TIME, BASE_TIME))


def make(work, sample, browser_album, pictures):
    """Makes WORK/fixtures; the reason it cannot, or None."""
    root = os.path.join(work, "fixtures")
    os.makedirs(root)
    if not comments_work(root):
        return "the file system of %s keeps no file comments (user xattrs)" % root
    subprocess.run([sample, os.path.join(root, "sample")], check=True)
    subprocess.run([browser_album, os.path.join(root, "browser")], check=True)
    problem, times = make_generated(os.path.join(root, "generated"), pictures)
    make_broken(os.path.join(root, "broken"), pictures)
    make_spare(os.path.join(root, "spare"), pictures)
    make_gallery_file(os.path.join(root, "gallery.sg"))
    make_project_file(os.path.join(root, "gallery.project"))
    fix_times(root, times)
    return problem


def describe(work):
    """The inputs as a record: each file's checksum, size, comment and
    time, so that a change of the fixtures shows apart from one of the
    program's outputs."""
    lines = ["# inputs: the fixture albums the cases read (fixtures.py)",
             "# Made by tests/golden/golden.py --record; see tests/README.md."]
    broot = os.fsencode(os.path.join(work, "fixtures"))
    for folder, _, names in sorted(os.walk(broot)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, broot).decode("utf-8", "backslashreplace")
            info = os.lstat(path)
            if os.path.islink(path):
                lines.append("  link %s -> %s" % (relative, os.readlink(path).decode()))
                continue
            digest = hashlib.sha256(open(path, "rb").read()).hexdigest()
            try:
                comment = os.getxattr(path, COMMENT).decode("utf-8", "backslashreplace")
            except OSError:
                comment = ""
            lines.append("  %s %d %d %s%s" % (digest, info.st_size, int(info.st_mtime), relative,
                                              " [%s]" % comment if comment else ""))
    return "\n".join(lines) + "\n"


def copy_album(work, source, destination):
    """A copy of a fixture folder for a case that changes its source, with
    the files' times and comments."""
    shutil.copytree(os.path.join(work, source), os.path.join(work, destination), symlinks=True)
