// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the update record and journal readers: any bytes read safely, a
// record or journal read survives being written and read again unchanged,
// every path read is text without a NUL byte, and a stamp read matches a
// file only where a file can have its size (none of 2^63 bytes or more).
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/update/update_manifest.h"

namespace {

void check_paths(const std::vector<std::string> &paths) {
    for (const std::string &path : paths) {
        if (path.empty() || path.find('\0') != std::string::npos) {
            std::abort();
        }
    }
}

// A file as the system could describe it with the stamp's values, its
// size cut to what a file can have.
void check_stamp(const FileStamp &stamp) {
    struct stat info {};
    info.st_size = static_cast<off_t>(stamp.size & uint64_t{INT64_MAX});
    info.st_mtim.tv_sec = static_cast<time_t>(stamp.modifiedNs / 1'000'000'000);
    info.st_mtim.tv_nsec = static_cast<long>(stamp.modifiedNs % 1'000'000'000);
    info.st_ino = static_cast<ino_t>(stamp.inode);
    info.st_dev = static_cast<dev_t>(stamp.device);
    if (stamp_holds(stamp, info) != (stamp.size <= uint64_t{INT64_MAX})) {
        std::abort();
    }
}

void check_files(const std::vector<RecordedFile> &files) {
    for (const RecordedFile &file : files) {
        check_paths({file.path});
        check_stamp(file.stamp);
    }
}

void check_record(std::string_view text) {
    Manifest record;
    if (parse_manifest(text, record) != ManifestRead::read) {
        return;
    }
    Manifest again;
    if (parse_manifest(format_manifest(record), again) != ManifestRead::read ||
        !(again == record)) {
        std::abort();
    }
    for (const ManifestEntry &entry : record.entries) {
        check_files(entry.files);
    }
    check_files(record.shared);
    check_paths(record.albums);
}

void check_journal(std::string_view text) {
    Journal journal;
    if (parse_journal(text, journal) != ManifestRead::read) {
        return;
    }
    check_paths(journal.paths);
    check_files(journal.placed);
    std::string written = journal_header();
    for (const std::string &path : journal.paths) {
        written += journal_line(path);
    }
    for (const RecordedFile &file : journal.placed) {
        written += journal_placed_line(file.path, file.stamp);
    }
    Journal again;
    if (parse_journal(written, again) != ManifestRead::read || !(again == journal)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check_record(text);
    check_journal(text);
    return 0;
}
