#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that tessarine-cli writes what it wrote when the record was
taken: makes the input albums (the sample album, the browser checks' album
and a few hundred pictures drawn by golden_pictures, with sub-folders, EXIF
dates and orientations, awkward and clashing names, file comments and a
gallery database), runs the CLI over the table of option sets in cases.py
and compares, for every run, its exit status, stdout, stderr and every
file of its destination (path, size, SHA-256; the update record with its
stamps' volatile fields left out) with tests/golden/records/<case>.txt.

    golden.py --cli CLI --sample SAMPLE --browser-album ALBUM
              --pictures GOLDEN_PICTURES --work DIR [--record] [--jobs N]
              [--env NAME=VALUE] [--only CASE]

Without --record it prints a diff per case and file that differs and ends
with status 1; with --record it runs every case twice from fresh albums
and, only when the two runs agree, writes the records anew and names
those that changed (say in the commit what changed and why). --jobs and
--env are added to every run, to show that the outputs do not depend on
them; they are not part of the record.
"""
import argparse
import difflib
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import urllib.parse

# Nothing written into the source tree (its cases and fixtures modules).
sys.dont_write_bytecode = True
import cases  # noqa: E402
import fixtures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDS = os.path.join(HERE, "records")
SKIP = 77


def shown(raw, lines=False):
    """A path or text as a record line shows it: UTF-8 where it is, every
    other byte and every control byte (line ends but in `lines`) as
    \\xNN."""
    if isinstance(raw, str):
        raw = os.fsencode(raw)
    text = raw.decode("utf-8", "backslashreplace")
    def escaped(c):
        control = ord(c) < 0x20 and not (lines and c == "\n") or ord(c) == 0x7F
        return "\\x%02x" % ord(c) if control else c
    return "".join(escaped(c) for c in text)


def normalised_stamp(fields, first):
    """`fields` with the modification time, inode and device of the output
    stamp that starts at `first` (its size first) as "-": each output
    takes them when it is written."""
    if len(fields) >= first + 5:
        fields[first + 1:first + 4] = ["-", "-", "-"]
    return fields


def normalised_record(data):
    """The update record with what changes from machine to machine and run
    to run (the change time, inode and device of each source's stamp, the
    time, inode and device of each output's) as "-"."""
    lines = []
    for line in data.decode("utf-8", "backslashreplace").split("\n"):
        fields = line.split(" ")
        if fields[0] == "source" and len(fields) >= 7:
            fields[4:7] = ["-", "-", "-"]
        elif fields[0] == "file":
            fields = normalised_stamp(fields, 2)
        elif fields[0] == "shared":
            fields = normalised_stamp(fields, 1)
        lines.append(" ".join(fields))
    return "\n".join(lines)


def normalised_journal(data, root):
    """The journal of a run that stopped, as the files it names that are
    still there (their stamps normalised as the record's), sorted. Which pictures the threads had started ahead of
    the stop, and so put in place and then taken back, and the order of
    the lines, depend on the threads' timing; the files left do not."""
    lines = data.decode("utf-8", "backslashreplace").split("\n")
    kept = set()
    for line in lines[1:]:
        fields = line.split(" ")
        if fields[0] == "placed":
            fields = normalised_stamp(fields, 1)
        elif fields[0] != "put":
            continue
        path = urllib.parse.unquote_to_bytes(fields[-1])
        if os.path.lexists(os.path.join(root, path)):
            kept.add(" ".join(fields))
    return "\n".join(lines[:1] + sorted(kept)) + "\n"


def listing(root):
    """Every file under `root`, sorted by its bytes: (relative path,
    size, SHA-256, normalised text or None)."""
    files = []
    broot = os.fsencode(root)
    for folder, folders, names in os.walk(broot):
        folders.sort()
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, broot)
            if os.path.islink(path) or not os.path.isfile(path):
                files.append((relative, "not a file", "", None))
                continue
            with open(path, "rb") as handle:
                data = handle.read()
            normal = None
            if name == b".tessarine-manifest":
                normal = normalised_record(data)
            elif name == b".tessarine-journal":
                normal = normalised_journal(data, broot)
            if normal is not None:
                data = normal.encode()
            files.append((relative, str(len(data)), hashlib.sha256(data).hexdigest(), normal))
    return sorted(files)


def quoted(lines, text):
    for line in text.split("\n") if text else []:
        lines.append("  | " + line)


def run_step(args, work, step, before):
    """Runs one step of a case and gives back the lines of its record. What
    stands as it stood after the case's step before (`before`: its file
    lines and record texts, updated here) is said in one line."""
    command = [args.cli] + step.arguments + args.extra
    environment = fixtures.run_environment(args.env)
    result = subprocess.run(command, cwd=work, env=environment, capture_output=True,
                            stdin=subprocess.DEVNULL)
    lines = ["== " + shown(shlex.join(["tessarine-cli"] + step.arguments)),
             "exit %d" % result.returncode]
    for name, stream in (("stdout", result.stdout), ("stderr", result.stderr)):
        text = shown(stream, lines=True).replace(work, "$WORK")
        lines.append("%s: %d lines" % (name, text.count("\n")))
        quoted(lines, text.rstrip("\n"))
    if step.destination is None:
        return lines
    destination = os.path.join(work, step.destination)
    files = listing(destination) if os.path.isdir(destination) else []
    heading = "files of %s: %d" % (shown(step.destination), len(files))
    file_lines = ["  %s %s %s" % (digest or "-", size, shown(relative))
                  for relative, size, digest, _ in files]
    if file_lines and file_lines == before.get("files"):
        lines.append(heading + ", each as after the run before")
    else:
        lines += [heading] + file_lines
    before["files"] = file_lines
    for relative, _, _, normal in files:
        if normal is None:
            continue
        heading = "%s, normalised:" % shown(relative)
        if before.get(relative) == normal:
            lines.append(heading + " as after the run before")
        else:
            lines.append(heading)
            quoted(lines, normal.rstrip("\n"))
        before[relative] = normal
    return lines


def run_case(args, work, case):
    lines = ["# %s: %s" % (case.name, case.what),
             "# Made by tests/golden/golden.py --record; see tests/README.md."]
    before = {}
    for step in case.steps:
        if step.before is not None:
            step.before(work)
        lines += run_step(args, work, step, before)
    return "\n".join(lines) + "\n"


# Lines of a case's diff shown before the rest is only counted.
DIFF_LINES = 80


def compare(name, expected, actual, labels=None):
    """A readable account of how `actual` differs from `expected`: the
    start of a unified diff, each file line by its path."""
    labels = labels or ("records/%s.txt (recorded)" % name, "%s (this build)" % name)
    diff = list(difflib.unified_diff(expected.splitlines(), actual.splitlines(),
                                     labels[0], labels[1], lineterm="", n=2))
    if len(diff) > DIFF_LINES:
        diff = diff[:DIFF_LINES] + ["... and %d more lines" % (len(diff) - DIFF_LINES)]
    return "\n".join(diff)


def record(results, whole):
    """Writes the records and says which of them changed; with `whole`
    (every case run), removes those of cases no longer in the table."""
    os.makedirs(RECORDS, exist_ok=True)
    changed, added, removed = [], [], []
    if whole:
        for name in sorted(os.listdir(RECORDS)):
            if name.endswith(".txt") and name[:-4] not in results:
                os.remove(os.path.join(RECORDS, name))
                removed.append(name[:-4])
    for name, text in results.items():
        path = os.path.join(RECORDS, name + ".txt")
        if not os.path.exists(path):
            added.append(name)
        elif open(path, encoding="utf-8").read() != text:
            changed.append(name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    print("golden: recorded %d files in %s, each the same in two runs"
          % (len(results), RECORDS))
    for what, names in (("changed", changed), ("new", added), ("removed", removed)):
        if names:
            print("golden: %s: %s" % (what, ", ".join(names)))
    if not changed and not added and not removed:
        print("golden: no record changed")
    else:
        print("golden: say in the commit what changed in the outputs and why "
              "(git diff tests/golden/records shows the files)")
    return 0


def unsteady(first, second, work):
    """Where two runs of the same build differ, as the exit status: 0 when
    they agree, else 1 after a diff per case (nothing is recorded then)."""
    differ = [name for name in first if first[name] != second.get(name)]
    for name in differ:
        mine = os.path.join(work, name + ".first.txt")
        with open(mine, "w", encoding="utf-8") as out:
            out.write(first[name])
        print("golden: two runs of %s differ (the first's record: %s; the second's "
              "outputs: %s):\n%s\n" % (name, mine, os.path.join(work, "out", name),
                                        compare(name, first[name], second[name],
                                                (name + " (first run)",
                                                 name + " (second run)"))))
    if differ:
        print("golden: nothing recorded: %s do not give the same outputs twice, so their "
              "record would fail by chance; find what depends on time, order or threads "
              "first." % ", ".join(differ))
        return 1
    return 0


def check(results, whole, work):
    """Compares the results with the records, printing each difference;
    with `whole`, a record of no case is one too. The exit status."""
    failed = []
    for name, actual in results.items():
        path = os.path.join(RECORDS, name + ".txt")
        expected = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if expected == actual:
            continue
        failed.append(name)
        mine = os.path.join(work, name + ".actual.txt")
        with open(mine, "w", encoding="utf-8") as out:
            out.write(actual)
        print("golden: %s differs from its record (this build's whole record: %s; its "
              "outputs: %s):\n%s\n" % (name, mine, os.path.join(work, "out", name),
                                      compare(name, expected, actual)))
    if whole:
        recorded = {f[:-4] for f in os.listdir(RECORDS) if f.endswith(".txt")}
        for name in sorted(recorded - set(results)):
            failed.append(name)
            print("golden: records/%s.txt is no case of cases.py" % name)
    if "inputs" in failed:
        print("golden: the input albums themselves changed (records/inputs.txt): a maker of "
              "them (tessarine-sample, browser_album, golden_pictures, fixtures.py) or a "
              "library writes other bytes, and the outputs may differ for that alone.")
    if failed:
        print("golden: %d of %d records differ (%s); this build's are in %s. If the change "
              "is meant, re-record: make golden-record, and say why in the commit."
              % (len(failed), len(results), ", ".join(failed), work))
        return 1
    print("golden: %d records, each the same" % len(results))
    return 0


def take(args, work):
    """Makes the input albums anew in `work` and runs the cases there: the
    record text of each case by name, "inputs" for the albums; None when
    the albums cannot be made here."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    problem = fixtures.make(work, os.path.abspath(args.sample),
                            os.path.abspath(args.browser_album), os.path.abspath(args.pictures))
    if problem:
        print("golden: skipped, %s%s" % (problem, " (nothing recorded)" if args.record else ""))
        return None
    results = {"inputs": fixtures.describe(work)}
    for case in cases.CASES:
        if not args.only or case.name in args.only:
            results[case.name] = run_case(args, work, case)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--browser-album", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--only", action="append", default=[])
    args = parser.parse_args()
    args.cli = os.path.abspath(args.cli)
    args.extra = ["--jobs", str(args.jobs)] if args.jobs else []
    work = os.path.abspath(args.work)
    first = take(args, work)
    if first is None:
        return SKIP
    whole = not args.only
    if not args.record:
        return check(first, whole, work)
    # A record is taken only from outputs that two runs from fresh albums
    # agree on, so that it cannot hold a chance result.
    second = take(args, work)
    if second is None:
        return SKIP
    return unsteady(first, second, work) or record(second, whole)


if __name__ == "__main__":
    sys.exit(main())
