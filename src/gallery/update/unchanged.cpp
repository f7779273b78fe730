// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/update/unchanged.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

// Judges by stamps and file modes, not by contents, whether what an earlier run made can stand.
// entry_reusable joins the steps: the source's stamp is compared first, reusable_files then
// matches the recorded files with the planned ones, and only after that does narrow_to_source
// change modes on disk. It does not compare fingerprints itself, so same_outputs has to be asked
// before it.
bool same_outputs(const Manifest &record, const std::string &fingerprint) {
    return record.fingerprint == fingerprint;
}

bool source_unchanged(const SourceStamp &recorded, const std::optional<SourceStamp> &now) {
    return now && *now == recorded;
}

bool skip_still_holds(SkipReason reason) {
    return reason == SkipReason::not_a_picture || reason == SkipReason::no_thumbnail;
}

bool made_file_unchanged(const OutputFolder &folder, const std::string &name,
                         const FileStamp &stamp) {
    struct stat info {};
    return ::fstatat(folder.descriptor.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) && stamp_holds(stamp, info);
}

bool earlier_file_unchanged(const struct stat &info, std::span<const FileStamp> stamps) {
    return std::any_of(stamps.begin(), stamps.end(),
                       [&info](const FileStamp &stamp) { return stamp_holds(stamp, info); });
}

std::optional<std::vector<const PlannedFile *>> reusable_files(
    const std::vector<PlannedFile> &files, const ManifestEntry &entry,
    const std::unordered_set<std::string> &journalPaths) {
    // An engaged but empty list means the skip stands with no files to check, while nullopt means
    // the entry has to be done again.
    if (entry.outcome == RecordedOutcome::skipped) {
        return skip_still_holds(entry.skipped)
                   ? std::optional<std::vector<const PlannedFile *>>(std::in_place)
                   : std::nullopt;
    }
    if (entry.outcome != RecordedOutcome::written) {
        return std::nullopt;
    }
    std::unordered_map<std::string, const PlannedFile *> planned;
    for (const PlannedFile &file : files) {
        // A file without a reached folder is left out, so a record naming it finds no match and
        // the entry is refused. The lookups below can then use the folder pointer unchecked.
        if (file.role == RecordedRole::made && file.folder != nullptr) {
            planned.emplace(relative_file(file.folder->relative, file.name), &file);
        }
    }
    std::vector<const PlannedFile *> made;
    for (const RecordedFile &file : entry.files) {
        if (file.role != RecordedRole::made) {
            continue;
        }
        const auto at = planned.find(file.path);
        if (at == planned.end() || journalPaths.count(file.path) != 0 ||
            !made_file_unchanged(*at->second->folder, at->second->name, file.stamp)) {
            return std::nullopt;
        }
        made.push_back(at->second);
    }
    if (made.empty()) {
        return std::nullopt;
    }
    return made;
}

bool narrow_to_source(const PlannedFile &file, mode_t sourceMode) {
    const int folder = file.folder->descriptor.get();
    struct stat info {};
    if (::fstatat(folder, file.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
        return false;
    }
    const mode_t now = info.st_mode & 07777;
    // Bits are only taken away: 0755 with a source of 0640 becomes 0640, and 0600 with a source of
    // 0644 stays 0600. Execute bits go too.
    const mode_t narrowed = now & (0666 & sourceMode);
    return narrowed == now ||
           ::fchmodat(folder, file.name.c_str(), narrowed, AT_SYMLINK_NOFOLLOW) == 0;
}

bool entry_reusable(const ManifestEntry &before, const std::optional<SourceStamp> &now,
                    mode_t sourceMode, const std::vector<PlannedFile> &files,
                    const std::unordered_set<std::string> &journalPaths) {
    if (!source_unchanged(before.stamp, now)) {
        return false;
    }
    const auto made = reusable_files(files, before, journalPaths);
    // Stops at the first file that cannot be narrowed; those before it keep their new mode. An
    // empty list, from a skip that holds, passes.
    return made && std::all_of(made->begin(), made->end(), [sourceMode](const PlannedFile *file) {
               return narrow_to_source(*file, sourceMode);
           });
}
