// SPDX-License-Identifier: GPL-3.0-or-later
// The update record of one run: read before the first write, journalled
// while the run writes, rewritten whole when it ends.
//
// A file is named in the journal before it takes its name, so a run killed
// at any point leaves the earlier record and a journal that together name
// every file it may have put in place. Each journal line is one write(2)
// on an O_APPEND descriptor, with no fsync: a killed process loses nothing
// the kernel has, and syncing each of a large run's files would cost more
// than an update of unchanged pictures takes in all. What a power cut can
// lose is a line whose file was lost with it, or a file at a name the plan
// gives, which a later run writes again or leaves unlisted, never removed.
// The new record is synced before it replaces the old one.
#include "gallery/update/update_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <set>
#include <span>

#include "codecs/library_versions.h"
#include "file/path_join.h"
#include "file/regular_file.h"
#include "file/report.h"
#include "gallery/interface_texts.h"
#include "pixels/decode_limits.h"
#include "styles/style.h"

namespace {

// A record larger than this is taken as damaged rather than read.
constexpr uint64_t kMaxRecordBytes = uint64_t{1} << 30;

// Writes all of `bytes`. Returns 0, or the system's error number (EIO for
// a write that took nothing).
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t now = ::write(fd, bytes.data(), bytes.size());
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return now == 0 ? EIO : errno;
        }
        bytes.remove_prefix(static_cast<size_t>(now));
    }
    return 0;
}

std::string relative_of(const PlannedFile &file) {
    return relative_file(file.folder->relative, file.name);
}

}  // namespace

std::vector<PlannedFile> entry_files(const PlannedPicture &planned, const OutputFolder &thumbnails,
                                     const OutputFolder &pictures) {
    if (planned.name.empty()) {
        return {};
    }
    const OutputFolder *thumbnailFolder = thumbnails.is_open() ? &thumbnails : nullptr;
    const OutputFolder *pictureFolder = pictures.is_open() ? &pictures : nullptr;
    std::vector<PlannedFile> files = {
        {thumbnailFolder, planned.thumbnailName, RecordedRole::made},
        {pictureFolder, planned.name, RecordedRole::made},
    };
    for (const ExtraOutput &extra : planned.extras) {
        files.push_back(
            {extra.inPreviewDir ? thumbnailFolder : pictureFolder, extra.name, RecordedRole::made});
    }
    files.push_back({pictureFolder, planned.name + ".html", RecordedRole::page});
    return files;
}

namespace {

// The run's settings that shape the made files, whatever the style: each
// style adds its own (GalleryStyle::fingerprint_part). A setting that
// changes a made file's bytes gets its line here or in its style's part.
constexpr OutputSetting kRunOutputSettings[] = {
    // --max-megapixels: whether a large picture is made at all.
    {"limit", [](const GallerySettings &) { return std::to_string(decode_pixel_limit()); }},
    {"thumbnail-scale", setting_value<&GallerySettings::tScaleprv>},
    {"thumbnail-width", setting_value<&GallerySettings::tPreviewWidth>},
    {"thumbnail-height", setting_value<&GallerySettings::tPreviewHeight>},
    {"fast-thumbnails", setting_value<&GallerySettings::fastThumbnails>},
    {"picture-files", setting_value<&GallerySettings::tJpeg>},
    {"picture-scale", setting_value<&GallerySettings::tScale>},
    {"picture-width", setting_value<&GallerySettings::tWidth>},
    {"picture-height", setting_value<&GallerySettings::tHeight>},
    {"filter", setting_value<&GallerySettings::scaleMode>},
    {"style", setting_value<&GallerySettings::pageStyle>},
    // As set, "auto" as 0: the quality auto stands for follows the style.
    {"quality", setting_value<&GallerySettings::jpegQuality>},
};

}  // namespace

std::vector<OutputSetting> output_settings() {
    std::vector<OutputSetting> settings(std::begin(kRunOutputSettings),
                                        std::end(kRunOutputSettings));
    for (const GalleryStyle *style : page_styles()) {
        const std::span<const OutputSetting> part = style->fingerprint_part();
        settings.insert(settings.end(), part.begin(), part.end());
    }
    return settings;
}

std::string output_fingerprint(const GallerySettings &s) {
    std::string text = "outputs " + std::to_string(kOutputsRevision);
    text += "; libraries ";
    text += picture_library_versions();
    for (const OutputSetting &setting : output_settings()) {
        text += "; ";
        text += setting.name;
        text += ' ';
        text += setting.value(s);
    }
    return text;
}

UpdateSession::UpdateSession(const GallerySettings &settings, const OutputFolder &destination)
    : settings_(settings), destination_(destination), fingerprint_(output_fingerprint(settings)) {}

UpdateSession::~UpdateSession() = default;

void UpdateSession::read_record() {
    const int folder = destination_.descriptor.get();
    const Result<std::string> text = read_whole_file_at(folder, kManifestName, kMaxRecordBytes);
    if (!text) {
        recordState_ = text.failure().error == ENOENT ? RecordState::missing : RecordState::damaged;
    } else {
        switch (parse_manifest(*text, earlier_)) {
            case ManifestRead::read:
                recordState_ = RecordState::read;
                break;
            case ManifestRead::damaged:
                recordState_ = RecordState::damaged;
                break;
            case ManifestRead::unknown_version:
                recordState_ = RecordState::unknown_version;
                break;
        }
    }
    const Result<std::string> journal = read_whole_file_at(folder, kJournalName, kMaxRecordBytes);
    journalFound_ = journal.ok() || journal.failure().error != ENOENT;
    const ManifestRead read =
        journal ? parse_journal(*journal, journalled_) : ManifestRead::damaged;
    journalDamaged_ = journalFound_ && read == ManifestRead::damaged;
    // A journal of another version names nothing that this run can tell
    // its own: it goes with the record beside it, without a warning.
    journalForeign_ = journalFound_ && read == ManifestRead::unknown_version;
    if (journalForeign_ && recordState_ == RecordState::read) {
        recordState_ = RecordState::unknown_version;
    }
    journalPaths_.insert(journalled_.paths.begin(), journalled_.paths.end());
}

// Appends to the journal an earlier run left, so that what it named stays
// named until a record is written; starts a new one otherwise. A journal
// that cannot be read or written makes the earlier record worthless: it
// goes, so that no later run trusts it.
void UpdateSession::open_journal() {
    const int folder = destination_.descriptor.get();
    const std::string name(kJournalName);
    // O_NONBLOCK: a FIFO put at the journal's name after it was read must
    // not hold the run in its open.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    if (journalFound_ && !journalDamaged_ && !journalForeign_) {
        journal_.reset(::openat(folder, name.c_str(), kFlags));
    } else {
        if (journalFound_) {
            ::unlinkat(folder, name.c_str(), 0);
        }
        journal_.reset(::openat(folder, name.c_str(), kFlags | O_CREAT | O_EXCL, 0666));
        if (journal_.valid() && write_all(journal_.get(), journal_header()) != 0) {
            journal_.reset();
        }
    }
    if (!journal_.valid() || journalDamaged_) {
        report_debug("Update: the journal cannot be kept, the record is dropped\n");
        ::unlinkat(folder, std::string(kManifestName).c_str(), 0);
        if (recordState_ == RecordState::read) {
            recordState_ = RecordState::damaged;
        }
    }
}

void UpdateSession::open(std::vector<WorkerMessage> &warnings) {
    read_record();
    const bool damaged = recordState_ == RecordState::damaged || journalDamaged_;
    if (settings_.update && damaged) {
        warnings.push_back(worker_message(Text::kUpdateRecordDamaged,
                                          AddPart(destination_.path, std::string(kManifestName)),
                                          ""));
    }
    if (settings_.update || recordState_ != RecordState::missing || journalFound_) {
        open_journal();
    }
}

void UpdateSession::plan_entries(const std::vector<std::string> &sources,
                                 const std::vector<std::vector<PlannedFile>> &files) {
    const size_t count = sources.size();
    entries_.assign(count, ManifestEntry());
    files_ = files;
    files_.resize(count);
    reused_.assign(count, false);
    const bool trusted = settings_.update && recordState_ == RecordState::read &&
                         !journalDamaged_ && active() && same_outputs(earlier_, fingerprint_);
    // Each source once in the record; one listed twice is made again.
    std::unordered_map<std::string, long long> earlierAt;
    if (trusted) {
        for (size_t i = 0; i < earlier_.entries.size(); ++i) {
            const auto [at, added] = earlierAt.emplace(earlier_.entries[i].source, i);
            if (!added) {
                at->second = -1;
            }
        }
    }
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < count; ++i) {
        ManifestEntry &entry = entries_[i];
        entry.source = sources[i];
        mode_t mode = 0;
        const std::optional<SourceStamp> stamp = stamp_source(sources[i], &mode);
        entry.stamp = stamp.value_or(SourceStamp());
        const auto found = earlierAt.find(sources[i]);
        if (!stamp || found == earlierAt.end() || found->second < 0 ||
            !seen.insert(sources[i]).second) {
            continue;
        }
        const ManifestEntry &before = earlier_.entries[static_cast<size_t>(found->second)];
        if (!entry_reusable(before, stamp, mode, files_[i], journalPaths_)) {
            continue;
        }
        entry = before;
        entry.files.clear();
        reused_[i] = true;
        ++reusedCount_;
        std::lock_guard<std::mutex> hold(lock_);
        for (const RecordedFile &file : before.files) {
            if (file.role == RecordedRole::made) {
                written_[file.path] = file.stamp;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const OrderDate *date = i < orderDates_.size() ? &orderDates_[i] : nullptr;
        const bool holds = date != nullptr && date->stamp && entries_[i].stamp != SourceStamp() &&
                           *date->stamp == entries_[i].stamp;
        entries_[i].orderDate = holds ? date->exifDate : std::string();
    }
}

std::unordered_map<std::string, OrderDate> read_order_dates(const GallerySettings &settings) {
    std::unordered_map<std::string, OrderDate> dates;
    const std::string &destination = settings.tDstName;
    const FileDescriptor folder(::open(destination.empty() ? "." : destination.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return dates;
    }
    const Result<std::string> text =
        read_whole_file_at(folder.get(), kManifestName, kMaxRecordBytes);
    Manifest record;
    if (!text || parse_manifest(*text, record) != ManifestRead::read ||
        !same_outputs(record, output_fingerprint(settings))) {
        return dates;
    }
    // A source named twice is trusted for neither.
    std::unordered_set<std::string> twice;
    for (const ManifestEntry &entry : record.entries) {
        if (entry.orderDate.empty()) {
            continue;
        }
        if (!dates.emplace(entry.source, OrderDate{entry.orderDate, entry.stamp}).second) {
            twice.insert(entry.source);
        }
    }
    for (const std::string &source : twice) {
        dates.erase(source);
    }
    return dates;
}

bool UpdateSession::reused(int index) const {
    return index >= 0 && static_cast<size_t>(index) < reused_.size() &&
           reused_[static_cast<size_t>(index)];
}

PictureOutcome UpdateSession::reused_outcome(int index) const {
    const ManifestEntry &entry = entries_[static_cast<size_t>(index)];
    PictureOutcome outcome;
    outcome.written = entry.outcome == RecordedOutcome::written;
    outcome.skipped = outcome.written ? SkipReason::none : entry.skipped;
    outcome.shown = entry.shown;
    return outcome;
}

void UpdateSession::note_outcome(int index, const PictureOutcome &outcome) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size() || reused(index)) {
        return;
    }
    ManifestEntry &entry = entries_[static_cast<size_t>(index)];
    entry.skipped = SkipReason::none;
    entry.shown = outcome.shown;
    if (outcome.written) {
        entry.outcome = outcome.unwritten > 0 ? RecordedOutcome::redo : RecordedOutcome::written;
    } else {
        entry.outcome = RecordedOutcome::skipped;
        entry.skipped = outcome.skipped;
    }
    // A source that could not be examined has no stamp to compare later.
    if (entry.stamp == SourceStamp()) {
        entry.outcome = RecordedOutcome::redo;
    }
}

std::optional<Failure> UpdateSession::before_publish(const OutputFolder &folder,
                                                     const std::string &name) {
    const std::string line = journal_line(relative_file(folder.relative, name));
    std::lock_guard<std::mutex> hold(lock_);
    if (!journal_.valid() || journalFailed_) {
        return system_failure(name, EIO);
    }
    if (const int error = write_all(journal_.get(), line); error != 0) {
        // A file the journal cannot name is not made at all.
        journalFailed_ = true;
        return system_failure(name, error);
    }
    return std::nullopt;
}

void UpdateSession::published(const OutputFolder &folder, const std::string &name,
                              const FileStamp &stamp, bool kept) {
    const std::string relative = relative_file(folder.relative, name);
    const std::string line = kept ? std::string() : journal_placed_line(relative, stamp);
    std::lock_guard<std::mutex> hold(lock_);
    written_[relative] = stamp;
    // A stamp the journal cannot keep leaves the file named without one:
    // no later run removes it, and this one writes no record.
    if (!line.empty() && journal_.valid() && !journalFailed_ &&
        write_all(journal_.get(), line) != 0) {
        journalFailed_ = true;
    }
}

Manifest UpdateSession::new_record() const {
    Manifest record;
    record.fingerprint = fingerprint_;
    std::unordered_set<std::string> owned;
    for (size_t i = 0; i < entries_.size(); ++i) {
        ManifestEntry entry = entries_[i];
        entry.files.clear();
        for (const PlannedFile &file : files_[i]) {
            if (file.folder == nullptr) {
                continue;
            }
            const std::string relative = relative_of(file);
            const auto found = written_.find(relative);
            if (found != written_.end() && owned.insert(relative).second) {
                entry.files.push_back(RecordedFile{relative, found->second, file.role});
            }
        }
        record.entries.push_back(std::move(entry));
    }
    for (const auto &[path, stamp] : written_) {
        if (owned.count(path) == 0) {
            record.shared.push_back(RecordedFile{path, stamp, RecordedRole::page});
        }
    }
    std::sort(record.shared.begin(), record.shared.end(),
              [](const RecordedFile &a, const RecordedFile &b) { return a.path < b.path; });
    record.albums = albums_;
    return record;
}

// Written whole under a temporary name, synced, then put in place: a kill
// or a power cut leaves the old record or the new one, never a mix.
bool UpdateSession::write_record(const Manifest &record, OutputFolder &destination) {
    PublishRecord *listening = destination.record;
    destination.record = nullptr;
    TemporaryOutput file;
    const std::string text = format_manifest(record);
    const bool created = file.create(destination);
    int error = created ? write_all(file.descriptor(), text) : 0;
    if (created && error == 0 && ::fdatasync(file.descriptor()) != 0) {
        error = errno;
    }
    const bool complete = created && error == 0;
    std::string reason = complete  ? std::string()
                         : created ? system_reason(error)
                                   : file.failure().reason;
    const bool written =
        complete && file.publish(std::string(kManifestName)) != PublishStatus::failed;
    if (complete && !written) {
        reason = file.failure().reason;
    }
    destination.record = listening;
    if (!written) {
        report_debug("Update: the record could not be written: %s\n", reason.c_str());
    }
    return written;
}

void UpdateSession::finish(const OutputPlaces &places, OutputFolder &destination) {
    if (!settings_.update || !active() || journalFailed_) {
        return;
    }
    EarlierFiles listed;
    if (!journalForeign_) {
        listed.add_journal(journalled_);
    }
    if (recordState_ == RecordState::read) {
        listed.add_record(earlier_);
    }
    listed.remove(
        places, [this](const std::string &path) { return written_.count(path) != 0; }, cleanup_);
    if (recordState_ == RecordState::read) {
        const std::set<std::string> current(albums_.begin(), albums_.end());
        for (const std::string &album : earlier_.albums) {
            if (current.count(album) == 0) {
                remove_earlier_album(album, places, settings_.tPreviewDir, settings_.tPictureDir,
                                     cleanup_);
            }
        }
    }
    if (recordState_ != RecordState::read) {
        unwrittenFiles_ = count_unwritten_files(
            places, [this](const std::string &path) { return written_.count(path) != 0; });
    }
    if (write_record(new_record(), destination)) {
        journal_.reset();
        ::unlinkat(destination.descriptor.get(), std::string(kJournalName).c_str(), 0);
    }
}
