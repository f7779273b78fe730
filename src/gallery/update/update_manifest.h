// SPDX-License-Identifier: GPL-3.0-or-later
// The update record of a gallery: what a run made of each source and which
// files it wrote, as lines of text, and the journal of a run under way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file/safe_output.h"
#include "gallery/plan/skip_reason.h"
#include "styles/common/shown_outputs.h"

// What identifies one state of a source file: a change to its bytes, a
// rename over it or a touch changes one of these.
struct SourceStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;  // st_mtim in nanoseconds
    int64_t changedNs = 0;   // st_ctim in nanoseconds
    uint64_t inode = 0;
    uint64_t device = 0;
    bool operator==(const SourceStamp &) const = default;
    // The whole seconds of the modification time, as st_mtime has them.
    std::time_t modified_seconds() const {
        constexpr int64_t kSecond = 1'000'000'000;
        return static_cast<std::time_t>(modifiedNs / kSecond - (modifiedNs % kSecond < 0 ? 1 : 0));
    }
};

// The stamp of the file at `path`, links followed as the picture work
// follows them; none when it cannot be examined. `mode`, when given,
// receives the file's mode from the same look.
std::optional<SourceStamp> stamp_source(const std::string &path, mode_t *mode = nullptr);

// How a file of an entry came to be: made from the source by the picture
// work (thumbnails, pictures), or a page written from the list, which
// every run writes again.
enum class RecordedRole { made, page };

// One file a run wrote: its path relative to the destination and its
// stamp as the run left it, by which a later run tells it from a file that
// changed since (only such a file of its own may it remove or reuse).
struct RecordedFile {
    std::string path;
    FileStamp stamp;
    RecordedRole role = RecordedRole::made;
    bool operator==(const RecordedFile &) const = default;
};

// What became of one source: `written` pictures have their files; a source
// skipped for a reason of its content keeps the reason; `redo` marks one
// that must be made again whatever else holds (a file of it failed).
enum class RecordedOutcome { written, skipped, redo };

// One source of the run as the record keeps it.
struct ManifestEntry {
    std::string source;  // the path the run read it by
    SourceStamp stamp;
    RecordedOutcome outcome = RecordedOutcome::redo;
    SkipReason skipped = SkipReason::none;
    // What the pages show of it without opening it: the picture's size,
    // and in the modern style its thumbnail's and web version's sizes,
    // whether its 2x thumbnail was written and the picture file's bytes.
    ShownOutputs shown;
    std::string dateTaken;  // kept for pages that show it
    // The date a date order sorted it by, for a later run to sort by while
    // the stamp holds; empty when the run did not sort by date.
    std::string orderDate;
    std::vector<RecordedFile> files;
};

bool operator==(const ManifestEntry &a, const ManifestEntry &b);

// The whole record: the fingerprint of everything that shapes the made
// files, each source in list order, the files that belong to no one
// source (index pages, files the pages share), and the folders of the
// sub-albums, each with a record of its own.
struct Manifest {
    std::string fingerprint;
    std::vector<ManifestEntry> entries;
    std::vector<RecordedFile> shared;
    std::vector<std::string> albums;
    bool operator==(const Manifest &) const;
};

enum class ManifestRead {
    read,             // `manifest` holds it
    damaged,          // not a record this program can trust
    unknown_version,  // a record of another version of its format, an
                      // older one included: trusted for nothing
};

// Reads the text of a manifest into `manifest`. A record cut short, with
// a line out of place or a value that does not parse, is damaged.
ManifestRead parse_manifest(std::string_view text, Manifest &manifest);

// The text of `manifest`, which parse_manifest reads back equal.
std::string format_manifest(const Manifest &manifest);

// The first line of a journal; the line that names `path` (relative to
// the destination) as a file about to be put in place, and the one written
// once it is in place, with its stamp.
std::string journal_header();
std::string journal_line(const std::string &path);
std::string journal_placed_line(const std::string &path, const FileStamp &stamp);

// What a journal says: every path it names as about to be put in place,
// in order, and the stamps of those that were put in place (role made).
// A path named without a stamp may stand at its name in any state.
struct Journal {
    std::vector<std::string> paths;
    std::vector<RecordedFile> placed;
    bool operator==(const Journal &) const = default;
};

// Reads a journal's complete lines into `journal`; a last line without its
// end was cut by a kill before its file was put in place (or before its
// stamp was told) and is passed over. Damaged when a line does not parse;
// unknown_version for a journal of another version of its format.
ManifestRead parse_journal(std::string_view text, Journal &journal);
