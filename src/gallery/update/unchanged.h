// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as unchanged between two runs, in one place: when an update
// may keep an entry's made files in place of making them again, and when a
// file an earlier run wrote is still the one it wrote (so that a cleanup
// may remove it). The session and the cleanup ask these; nothing else
// compares a record with the disk.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "file/safe_output.h"
#include "gallery/plan/skip_reason.h"
#include "gallery/update/update_manifest.h"
#include "gallery/work/output_file.h"

struct stat;

// One file the run plans for an entry: the folder it goes in (null when
// the folder could not be reached), its name there and how it is made.
struct PlannedFile {
    const OutputFolder *folder = nullptr;
    std::string name;
    RecordedRole role = RecordedRole::made;
};

// True when `record` was written for the outputs `fingerprint` describes:
// only then does any of its entries or dates say anything about this run.
bool same_outputs(const Manifest &record, const std::string &fingerprint);

// True when the source's stamp `now` (none: it could not be examined) is
// the one `recorded` was taken under.
bool source_unchanged(const SourceStamp &recorded, const std::optional<SourceStamp> &now);

// True when a skip for `reason` stays while the source's bytes do (it is
// not a picture, or no thumbnail can be made of it); any other skip
// depended on something else of the run and is tried again.
bool skip_still_holds(SkipReason reason);

// True when `name` in `folder` is a regular file (no link followed) that
// is still the one `stamp` describes: size, modification time in
// nanoseconds, and the same inode on the same device.
bool made_file_unchanged(const OutputFolder &folder, const std::string &name,
                         const FileStamp &stamp);

// True when the file `info` describes (already known to be a regular file
// of ours) is still one of the files `stamps` describe: a file an earlier
// run wrote that nothing changed since.
bool earlier_file_unchanged(const struct stat &info, std::span<const FileStamp> stamps);

// The made files of the earlier entry `entry` when it can be reused: the
// files its record names, all of them files of `files` (a page style makes
// some only where its pages need them, so a planned file may be missing),
// each present as its recorded stamp says and none of them in
// `journalPaths` (named by a run that did not end). None when the entry
// cannot be reused. A skipped entry has no files, and is reused while its
// skip still holds.
std::optional<std::vector<const PlannedFile *>> reusable_files(
    const std::vector<PlannedFile> &files, const ManifestEntry &entry,
    const std::unordered_set<std::string> &journalPaths);

// Takes from the made file `file` every read and write bit that the
// source's mode `sourceMode` lacks, as a new file made from the source
// would lack them: an output kept from a run that made it wider (an older
// program, a chmod since) is no more readable than its source now. A link
// at the name is not followed. False when the mode cannot be set: the file
// must then be made again.
bool narrow_to_source(const PlannedFile &file, mode_t sourceMode);

// True when the earlier entry `before` needs no new picture work: its
// source's stamp `now` unchanged, its made files reusable (above) among
// `files`, and each of them narrowed to the source's mode `sourceMode`
// (which changes their mode on disk as it goes). The record must be of the
// same outputs (same_outputs) for this to mean anything.
bool entry_reusable(const ManifestEntry &before, const std::optional<SourceStamp> &now,
                    mode_t sourceMode, const std::vector<PlannedFile> &files,
                    const std::unordered_set<std::string> &journalPaths);
