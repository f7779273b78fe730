// SPDX-License-Identifier: GPL-3.0-or-later
// One run's part in the update record: the earlier record read, the
// journal kept while the run writes, which pictures need no new work, and
// at a complete run's end the earlier run's files removed and the new
// record written.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "file/file_descriptor.h"
#include "file/safe_output.h"
#include "gallery/plan/output_plan.h"
#include "gallery/update/unchanged.h"
#include "gallery/update/update_cleanup.h"
#include "gallery/update/update_manifest.h"
#include "gallery/work/output_file.h"
#include "gallery/work/picture_work.h"
#include "gallery/worker_message.h"
#include "settings/gallery_settings.h"
#include "settings/output_setting.h"

// Every file of `planned` in the run's folders, the made ones first. A page
// style that makes more files of an entry names them here too, so that the
// record covers them.
std::vector<PlannedFile> entry_files(const PlannedPicture &planned, const OutputFolder &thumbnails,
                                     const OutputFolder &pictures);

// The revision of what the program makes of given pictures and settings.
// Any change to the bytes of a made file (a thumbnail, a picture, a web
// version, ...) takes the next number, so that an update after it makes
// every entry again rather than keeping files of the earlier bytes.
inline constexpr int kOutputsRevision = 1;

// Every setting that shapes the made files of a run, in the order the
// fingerprint writes them: the run's own, then each style's part (all
// styles', whichever the run has, so that a record keeps them all). Pages
// are written again on every run, so what shapes only them is left out.
std::vector<OutputSetting> output_settings();

// The fingerprint of what shapes the made files of a run: the outputs
// revision, the picture libraries' versions and every entry of
// output_settings() with its value, e.g. "outputs 1; libraries jpeg-turbo
// ...; limit 250000000; thumbnail-scale 0; ...".
std::string output_fingerprint(const GallerySettings &settings);

// What a date order knows of one source's EXIF date: the date, or "-" for
// none, as read while the source had `stamp` (none: not examined).
struct OrderDate {
    std::string exifDate;
    std::optional<SourceStamp> stamp;
};

// The order dates that the record in settings.tDstName keeps, by source
// path: a source whose stamp still holds needs no reading for its date.
// Read before the run locks the destination, for nothing but the order: a
// record being replaced meanwhile still names the dates of the stamps it
// names. Empty when there is no record of this program and settings.
std::unordered_map<std::string, OrderDate> read_order_dates(const GallerySettings &settings);

// The record of a run. Every file published in the destination's folders
// is told to it (as the folders' PublishRecord) from any thread; the other
// calls come from the worker's thread in the order below.
class UpdateSession final : public PublishRecord {
  public:
    UpdateSession(const GallerySettings &settings, const OutputFolder &destination);
    ~UpdateSession() override;
    UpdateSession(const UpdateSession &) = delete;
    UpdateSession &operator=(const UpdateSession &) = delete;

    // Reads the earlier record and journal. With settings.update, or where
    // an earlier update left a record (a plain run over it must still name
    // what it replaces), the journal is opened for the run: active() then.
    // A damaged record gives a warning in `warnings` (its file named
    // relative to the destination); a plain run then just goes on.
    void open(std::vector<WorkerMessage> &warnings);

    // True when the journal is open: the folders should point to this.
    bool active() const { return journal_.valid(); }

    // The order dates of the sources in list order, kept in the record for
    // the sources whose stamp is still the one the date was read under.
    // Before plan_entries.
    void set_order_dates(std::vector<OrderDate> dates) { orderDates_ = std::move(dates); }

    // Decides for each entry (its source path and planned files) whether
    // its picture work can be left out: only with settings.update, a
    // record of the same fingerprint that nothing damaged, a source listed
    // once, and then as entry_reusable (unchanged.h) says.
    void plan_entries(const std::vector<std::string> &sources,
                      const std::vector<std::vector<PlannedFile>> &files);

    // True when entry `index` needs no picture work; its outcome then.
    bool reused(int index) const;
    PictureOutcome reused_outcome(int index) const;
    int reused_count() const { return reusedCount_; }

    // What became of entry `index` (in list order).
    void note_outcome(int index, const PictureOutcome &outcome);

    // The folders of this run's sub-albums, each keeping a record of its
    // own: named in the new record, and an earlier album that is none of
    // them is removed at the end, by its own record.
    void set_albums(std::vector<std::string> folders) { albums_ = std::move(folders); }

    // At the end of a run that wrote its whole gallery, with settings.update:
    // removes the files the earlier record and journal name that this run
    // did not write (within `places` only) and that are still as the
    // earlier run left them; a file changed since is kept. Then writes the
    // new record and drops the journal. Without a usable earlier record
    // nothing is removed and the files in the output folders the run did
    // not write are counted instead. `destination` is the run's open
    // destination.
    void finish(const OutputPlaces &places, OutputFolder &destination);

    // Files removed by finish, the ones it kept as changed since the
    // earlier run (relative to the destination), and the count of files
    // not written it made (-1 when none).
    int removed() const { return cleanup_.removed; }
    const std::vector<std::string> &kept() const { return cleanup_.kept; }
    int unwritten_files() const { return unwrittenFiles_; }

    std::optional<Failure> before_publish(const OutputFolder &folder,
                                          const std::string &name) override;
    // Also writes the file's stamp into the journal once it is put in
    // place, so that a run that does not end still says what it wrote.
    void published(const OutputFolder &folder, const std::string &name, const FileStamp &stamp,
                   bool kept) override;

  private:
    enum class RecordState { missing, read, damaged, unknown_version };

    void read_record();
    void open_journal();
    Manifest new_record() const;
    bool write_record(const Manifest &record, OutputFolder &destination);

    const GallerySettings &settings_;
    const OutputFolder &destination_;
    std::string fingerprint_;
    RecordState recordState_ = RecordState::missing;
    Manifest earlier_;
    bool journalFound_ = false;
    bool journalDamaged_ = false;
    bool journalForeign_ = false;  // of another version of the format
    Journal journalled_;           // by earlier, unfinished runs
    std::unordered_set<std::string> journalPaths_;
    FileDescriptor journal_;
    bool journalFailed_ = false;
    // This run's files in place (written or kept), relative path to stamp.
    std::mutex lock_;
    std::unordered_map<std::string, FileStamp> written_;
    // Per entry: its source's stamp, its files and what became of it.
    std::vector<ManifestEntry> entries_;
    std::vector<std::vector<PlannedFile>> files_;
    std::vector<bool> reused_;
    std::vector<OrderDate> orderDates_;
    std::vector<std::string> albums_;
    int reusedCount_ = 0;
    CleanupCounts cleanup_;
    int unwrittenFiles_ = -1;
};
