// SPDX-License-Identifier: GPL-3.0-or-later
// The generation worker: checks, sub-directories, the picture loop and the
// index pages, ending with the same sequence on every path.
#include "gallery/run/generate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "file/path_join.h"
#include "file/regular_file.h"
#include "file/report.h"
#include "file/safe_output.h"
#include "gallery/interface_texts.h"
#include "gallery/plan/output_plan.h"
#include "gallery/plan/picture_order.h"
#include "gallery/run/album_run.h"
#include "gallery/run/index_page_writer.h"
#include "gallery/run/picture_page_file.h"
#include "gallery/update/update_session.h"
#include "gallery/work/memory_budget.h"
#include "gallery/work/output_file.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/picture_refusal.h"
#include "gallery/work/write_order.h"
#include "settings/output_name_rules.h"
#include "styles/common/page_names.h"
#include "styles/style.h"

WorkerMessage ending_message(const GenerationState &state) {
    WorkerMessage message;
    if (const char *text = state.errorString) {
        message.text = text;
        message.file = state.errorFile;
        message.reason = state.errorReason;
    }
    return message;
}

int compute_pages(int files, int columns, int rows) {
    const long long perPage =
        static_cast<long long>(std::max(1, columns)) * static_cast<long long>(std::max(1, rows));
    const long long count = std::max(0, files);
    return static_cast<int>(std::max(1LL, (count + perPage - 1) / perPage));
}

namespace {

// Why a destination or output folder cannot be locked for the run.
constexpr const char *kAnotherRunReason = "another run is writing into it";
// The order date of a picture without an EXIF date: it is sorted by its
// file's time, which a stat tells.
constexpr const char *kNoExifDate = "-";

// A directory held open for reading, standing for a shared lock on it. An
// empty path is the current directory.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::string &path)
        : fd_(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          error_(fd_ < 0 ? errno : 0) {}
    ~DirectoryLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;
    bool held() const { return fd_ >= 0; }
    // Why it is not held: the system's reason; empty when held.
    std::string reason() const { return system_reason(error_); }

  private:
    int fd_;
    int error_;
};

// The first missing name setting (shorter than 2 bytes), as its message.
std::optional<Text> missing_name(const GallerySettings &s) {
    if (s.sgGallery != PictureSource::kGalleryFile && s.tSrcName.size() < 2) {
        return Text::kNoSource;
    }
    if (s.tDstName.size() < 2) {
        return Text::kNoDestination;
    }
    if (s.tHtmlName.size() < 2) {
        return Text::kNoHtmlName;
    }
    if (s.tPreviewDir.size() < 2) {
        return Text::kNoPreviewDir;
    }
    if (s.tPictureDir.size() < 2) {
        return Text::kNoPictureDir;
    }
    return std::nullopt;
}

// A name that would write outside the destination, or outputs over each
// other, is refused like a missing one: the window and the CLI refuse it
// with a clearer message first, this is the last line of defence.
std::optional<Text> refused_name(const GallerySettings &s) {
    const auto refusal = check_output_names(s);
    if (!refusal) {
        return std::nullopt;
    }
    report_debug("Generate: %s\n", describe_refusal(*refusal).c_str());
    switch (refusal->field) {
        case OutputNameField::kHtmlName:
            return Text::kNoHtmlName;
        case OutputNameField::kPreviewDir:
            return Text::kNoPreviewDir;
        case OutputNameField::kPictureDir:
            return Text::kNoPictureDir;
    }
    return Text::kNoHtmlName;
}

// One run of the worker over the pictures of the list.
class GenerationRun {
  public:
    GenerationRun(const GallerySettings &settings, FileList &list, GenerationState &state,
                  const PicturePipeline &pipeline, AlbumPlace place = {})
        : settings_(settings),
          list_(list),
          state_(state),
          pipeline_(pipeline),
          style_(page_style(settings.pageStyle)),
          place_(std::move(place)) {}

    void run();
    // What the run made, for its parent album's cell.
    const AlbumSummary &summary() const { return summary_; }

  private:
    // Ends the run on `message`, about `file` (named relative to the
    // destination) for `reason` where they are known.
    void fail(Text message, const std::string &file = {}, std::string reason = {}) {
        state_.errorFile = path_in_destination(file, settings_.tDstName);
        state_.errorReason = std::move(reason);
        state_.errorString = interface_text(message);
    }
    void fail_on_page(const IndexPageWriter &pages) {
        fail(Text::kCannotCreateFile, pages.failed_page(), take_failure_reason());
    }
    void signal() {
        if (state_.onProgress) {
            state_.onProgress();
        }
    }
    // Shows `message` with its file named relative to the destination.
    void show(WorkerMessage message) {
        message.file = path_in_destination(message.file, settings_.tDstName);
        if (state_.showMessage) {
            state_.showMessage(message);
        }
    }
    PicturePageFields page_fields(int index, const PictureOutcome &outcome) const;
    std::optional<std::string> expected_neighbour(int index, int step) const;
    PublishStatus write_page(const PicturePageFields &fields, bool standing, bool &made) const;
    void write_own_page(int index, PictureOutcome &outcome) const;
    bool adopt_page(int index, WrittenPage &page);
    void settle_last_page(const std::optional<std::string> &next);
    void relink_last_page(const std::optional<std::string> &next);
    void take_back_uncommitted(PicturePool &pool, int from);
    void end_on_memory_error(PicturePool &pool, int index, const WrittenPage *committed,
                             IndexPageWriter &pages);
    void take_back(const PlannedPicture &planned, bool page) const;
    void write_shared_files();
    void write_shared_file(const std::string &name, const std::string &text);
    std::vector<std::string> extra_names(int index) const;
    bool open_outputs();
    void start_update();
    void plan_update();
    void finish_update();
    std::string reach_output(const std::string &relative, OutputFolder &folder);
    std::string source_path(const FileEntry &entry) const;
    void order_entries();
    bool prepare_entries();
    int picture_threads() const;
    std::optional<PictureTask> plan(int index, SkipReason &why) const;
    PictureOutcome make_picture(int index) const;
    uint64_t estimate_cost(int index);
    PoolBudget pool_budget();
    void report_refusal(int index);
    void note_skipped(int index, SkipReason why);
    bool commit(int index, PictureOutcome &outcome, IndexPageWriter &pages);
    bool write_picture_pages(int index, PictureOutcome &outcome, IndexPageWriter &pages);
    std::optional<std::string> neighbour(int index) const;
    bool may_replace(const std::string &path, int ownIndex) const;
    int album_count() const;
    [[gnu::noinline]] void write_gallery();
    bool run_albums();
    AlbumSummary run_album(const AlbumNode &album, const std::string &folder);
    bool write_album_cells(IndexPageWriter &pages);
    void note_cover(int index, const PictureOutcome &outcome);

    const GallerySettings &settings_;
    FileList &list_;
    GenerationState &state_;
    const PicturePipeline &pipeline_;
    int count_ = 0;
    // The run's page style, asked for everything that differs between
    // styles.
    const GalleryStyle &style_;
    std::vector<std::string> sourcePaths_;
    // The names as listed (before change_url): the captions of the styles
    // that show them.
    std::vector<std::string> listedNames_;
    // The style's shared files, as planned.
    std::vector<std::string> shared_;
    std::optional<OutputPlan> outputs_;
    // Each picture's cost, set by the pool just before the picture starts.
    std::vector<PictureCost> costs_;
    // What an update's date order read of each source, in list order.
    std::vector<OrderDate> orderDates_;
    ProtectedFiles sources_;
    // The destination, open and locked for the run, and the two output
    // folders reached from it (closed when they could not be reached).
    OutputFolder destination_;
    OutputFolder pictureFolder_;
    OutputFolder thumbnailFolder_;
    // The run's part in the update record; none when the run keeps none.
    std::optional<UpdateSession> update_;
    // Why a folder is not open, for its files' messages; empty when it is
    // open or was reported once as a link.
    std::string picturesMissing_;
    std::string thumbnailsMissing_;
    // The last page taken into the links, in list order: its name is the
    // "Previous" of the next page, and it is written again when its "Next"
    // turns out to lead to an entry without a page.
    std::optional<PicturePageFields> lastPage_;
    std::string lastPagePath_;
    // The run's album and what its sub-albums gave: their planned folders
    // and cells, in order.
    AlbumPlace place_;
    int pages_ = 1;
    int filesBefore_ = 0;
    std::vector<std::string> albumFolders_;
    std::vector<AlbumCell> albumCells_;
    AlbumSummary summary_;
    int ownPictures_ = 0;
};

// Opens and locks the destination, then makes and opens the picture and
// thumbnail folders inside it, removing what a killed run left in all
// three. False (with the failure stored) when the run cannot go on.
bool GenerationRun::open_outputs() {
    errno = 0;
    switch (open_destination(settings_.tDstName, destination_)) {
        case DestinationStatus::missing:
            // As the index page that cannot be created there.
            fail(Text::kCannotCreateFile, outputs_->index_page_paths().front(),
                 system_reason(errno));
            return false;
        case DestinationStatus::locked:
            fail(Text::kCouldNotLock, settings_.tDstName.empty() ? "." : settings_.tDstName,
                 kAnotherRunReason);
            return false;
        case DestinationStatus::opened:
            break;
    }
    remove_temporary_leftovers(destination_);
    start_update();
    picturesMissing_ = reach_output(settings_.tPictureDir, pictureFolder_);
    thumbnailsMissing_ = reach_output(settings_.tPreviewDir, thumbnailFolder_);
    return state_.errorString == nullptr;
}

// Reads the update record before anything is written. Where the run keeps
// it, every file put in place in the destination's folders is journalled
// (the folders reached from the destination share its record).
void GenerationRun::start_update() {
    update_.emplace(settings_, destination_);
    std::vector<WorkerMessage> warnings;
    update_->open(warnings);
    for (WorkerMessage &warning : warnings) {
        show(std::move(warning));
    }
    if (update_->active()) {
        destination_.record = &*update_;
    } else {
        update_.reset();
    }
}

// Which pictures need no new work, decided before the first one starts.
void GenerationRun::plan_update() {
    if (!update_) {
        return;
    }
    std::vector<std::vector<PlannedFile>> files;
    files.reserve(outputs_->pictures().size());
    for (const PlannedPicture &planned : outputs_->pictures()) {
        files.push_back(entry_files(planned, thumbnailFolder_, pictureFolder_));
    }
    update_->set_order_dates(std::move(orderDates_));
    update_->plan_entries(sourcePaths_, files);
    update_->set_albums(albumFolders_);
}

// After a run that wrote its whole gallery: the earlier run's files that
// this one did not write go, and the new record takes the old one's place.
void GenerationRun::finish_update() {
    if (!update_ || state_.errorString != nullptr || state_.tQuit != 0) {
        return;
    }
    OutputPlaces places;
    places.destination = &destination_;
    places.thumbnails = &thumbnailFolder_;
    places.pictures = &pictureFolder_;
    places.htmlName = settings_.tHtmlName;
    places.sources = &sources_;
    update_->finish(places, destination_);
    // Each album keeps its own record in its folder: the counts add up.
    state_.counts.filesRemoved += update_->removed();
    for (const std::string &kept : update_->kept()) {
        ++state_.counts.filesKept;
        if (state_.noteKept) {
            state_.noteKept(AddPart(settings_.tDstName, kept));
        }
    }
    if (const int unwritten = update_->unwritten_files(); unwritten >= 0) {
        const int before = state_.counts.filesNotWritten;
        state_.counts.filesNotWritten = std::max(before, 0) + unwritten;
    }
}

// Makes and opens the output folder `relative`. A link on the way is
// reported once, never followed: nothing is written in it. Another run
// that holds the folder as its own output ends this one. Returns why the
// folder is not open, for the messages of the files meant for it: empty
// when it is open or was reported; a folder that cannot be made is quiet
// here, as its files then fail one by one with this reason.
std::string GenerationRun::reach_output(const std::string &relative, OutputFolder &folder) {
    std::string where;
    switch (reach_folder(destination_, relative, true, folder, where)) {
        case ReachStatus::link:
            show(worker_message(Text::kCannotWriteDestination, where, kLinkNotFollowedReason));
            return "";
        case ReachStatus::failed: {
            const std::string reason = system_reason(errno);
            report_debug("Generate: cannot make the folder %s: %s\n", where.c_str(),
                         reason.c_str());
            return reason.empty() ? "cannot be made" : reason;
        }
        case ReachStatus::reached:
            break;
    }
    const OutputFolder *held[] = {&destination_, &pictureFolder_};
    if (!lock_output_folder(folder, held)) {
        folder.descriptor.reset();
        fail(Text::kCouldNotLock, folder.path, kAnotherRunReason);
    } else {
        remove_temporary_leftovers(folder);
    }
    return "";
}

// The path of the source of list entry `entry`.
std::string GenerationRun::source_path(const FileEntry &entry) const {
    return settings_.sgGallery != PictureSource::kDirlist ? entry.path
                                                          : AddPart(settings_.tSrcName, entry.name);
}

// Puts the entries in the order of settings.pictureOrder; by name they
// stay as listed.
void GenerationRun::order_entries() {
    if (settings_.pictureOrder == PictureOrder::kName) {
        return;
    }
    const auto entries = list_.database.begin();
    std::vector<std::string> names;
    for (int i = 0; i < count_; ++i) {
        names.push_back(entries[i].name);
    }
    // An update sorts a source whose stamp holds by the EXIF date its
    // record kept, so that an unchanged library is not read for its dates
    // on every run; and keeps the dates for the next one.
    const std::unordered_map<std::string, OrderDate> kept =
        settings_.update ? read_order_dates(settings_)
                         : std::unordered_map<std::string, OrderDate>();
    std::vector<OrderDate> dates(static_cast<size_t>(count_));
    const std::vector<size_t> order =
        picture_order(settings_.pictureOrder, names, [&](size_t position) {
            const std::string path = source_path(entries[static_cast<long>(position)]);
            if (!settings_.update) {
                return date_taken_key(path);
            }
            OrderDate &date = dates[position];
            date.stamp = stamp_source(path);
            const auto found = kept.find(path);
            if (date.stamp && found != kept.end() && found->second.stamp == date.stamp) {
                date.exifDate = found->second.exifDate;
            } else {
                date.exifDate = exif_date_taken(path);
                date.exifDate = date.exifDate.empty() ? kNoExifDate : date.exifDate;
            }
            if (date.exifDate != kNoExifDate) {
                return date.exifDate;
            }
            return date.stamp ? file_time_key(date.stamp->modified_seconds()) : std::string();
        });
    std::vector<FileEntry> ordered;
    ordered.reserve(order.size());
    for (const size_t position : order) {
        ordered.push_back(std::move(entries[static_cast<long>(position)]));
        orderDates_.push_back(std::move(dates[position]));
    }
    std::move(ordered.begin(), ordered.end(), entries);
}

// The source paths and the output plan. False when the plan is blocked.
bool GenerationRun::prepare_entries() {
    count_ = std::clamp(list_.filesInDir, 0, static_cast<int>(list_.database.size()));
    order_entries();
    std::vector<std::string> names;
    for (int i = 0; i < count_; ++i) {
        const FileEntry &entry = list_.database[static_cast<size_t>(i)];
        sourcePaths_.push_back(source_path(entry));
        names.push_back(entry.name);
        sources_.add(sourcePaths_.back());
    }
    // Sub-album cells come first and take their places in the grid.
    const int albums = album_count();
    const int needed =
        compute_pages(count_ + albums, settings_.picsColumns, settings_.tColumnsOnPage);
    // A sub-album's pages are its own count; the top's are the caller's
    // unless sub-albums add to them.
    const bool subAlbum = !place_.upLink.empty();
    const int pageCount = subAlbum ? needed : std::max(state_.pages, needed);
    pages_ = subAlbum || albums > 0 ? pageCount : state_.pages;
    outputs_.emplace(settings_, pageCount);
    for (const std::string &shared : style_.shared_files()) {
        shared_.push_back(outputs_->reserve_shared("", shared));
    }
    if (albums > 0) {
        std::vector<std::string> folderNames;
        for (const AlbumNode &album : place_.node->albums) {
            folderNames.push_back(album.folderName);
        }
        albumFolders_ = outputs_->add_albums(folderNames);
    }
    outputs_->add_pictures(names);
    listedNames_ = std::move(names);
    costs_.assign(static_cast<size_t>(count_), PictureCost{});
    return !outputs_->blocked();
}

// The threads for the picture work: none (the worker's own thread does it)
// for a single job or picture to make, or when the order of the pictures could
// change what the run writes; then everything happens in list order.
int GenerationRun::picture_threads() const {
    // An update's pictures that need no work take no thread: handing them
    // to a pool costs more than they do.
    const int work = update_ ? count_ - update_->reused_count() : count_;
    const int jobs = std::min(resolve_jobs(state_.jobs), work);
    if (jobs <= 1) {
        return 0;
    }
    RunFiles files;
    files.sources = sourcePaths_;
    for (const PlannedPicture &planned : outputs_->pictures()) {
        files.thumbnails.push_back(planned.thumbnailPath);
        files.pictures.push_back(planned.picturePath);
        if (!planned.pagePath.empty()) {
            files.pages.push_back(planned.pagePath);
        }
    }
    files.indexPages = outputs_->index_page_paths();
    const bool ordered = run_depends_on_order(
        files, [this](const std::string &path) { return !may_replace(path, -1); });
    if (ordered) {
        report_debug("Generate: outputs overlap sources or each other, one picture at a time\n");
        return 0;
    }
    return jobs;
}

// The files of picture `index`, or none with `why` it is skipped.
std::optional<PictureTask> GenerationRun::plan(int index, SkipReason &why) const {
    const PlannedPicture &planned = outputs_->pictures()[static_cast<size_t>(index)];
    why = SkipReason::unreadable;
    if (planned.name.empty()) {
        return std::nullopt;
    }
    why = SkipReason::path_too_long;
    PictureTask task;
    task.name = planned.name;
    task.thumbnails = thumbnailFolder_.is_open() ? &thumbnailFolder_ : nullptr;
    task.pictures = pictureFolder_.is_open() ? &pictureFolder_ : nullptr;
    task.thumbnailsMissing = thumbnailsMissing_;
    task.picturesMissing = picturesMissing_;
    task.sourcePath = sourcePaths_[static_cast<size_t>(index)];
    task.thumbnailName = planned.thumbnailName;
    task.thumbnailPath = planned.thumbnailPath;
    task.picturePath = planned.picturePath;
    task.extras = planned.extras;
    std::vector<const std::string *> written = {&task.thumbnailPath, &task.picturePath,
                                                &planned.pagePath};
    for (const ExtraOutput &extra : task.extras) {
        written.push_back(&extra.path);
    }
    if (task.sourcePath.size() > kMaxWorkerPath) {
        report_debug("Generate: path too long, skipped: %.60s...\n", task.sourcePath.c_str());
        return std::nullopt;
    }
    for (const std::string *path : written) {
        if (path->size() > kMaxWorkerPath) {
            report_debug("Generate: path too long, skipped: %.60s...\n", path->c_str());
            return std::nullopt;
        }
    }
    why = SkipReason::overwrites_source;
    for (const std::string *path : written) {
        if (!may_replace(*path, index)) {
            return std::nullopt;
        }
    }
    why = SkipReason::none;
    return task;
}

// False when writing `path` would replace a source picture of this run:
// the picture's own source (entry `ownIndex`; -1 for none), or another
// source file that decodes as a picture. Files of the list that are not
// pictures, such as the pages of an earlier run, may be replaced.
bool GenerationRun::may_replace(const std::string &path, int ownIndex) const {
    const std::string *source = sources_.source_at(path);
    if (source == nullptr) {
        return true;
    }
    bool picture = ownIndex >= 0 && *source == sourcePaths_[static_cast<size_t>(ownIndex)];
    if (!picture) {
        const FileDescriptor file(open_regular_descriptor(source->c_str()));
        Picture probe;
        picture = file.valid() && pipeline_.load(file.get(), source->c_str(), &probe) == 0;
    }
    if (picture) {
        report_debug("Generate: %s would replace the source %s, not written\n", path.c_str(),
                     source->c_str());
    }
    return !picture;
}

std::optional<std::string> GenerationRun::neighbour(int index) const {
    if (index < 0 || index >= count_) {
        return std::nullopt;
    }
    const std::string &name = outputs_->pictures()[static_cast<size_t>(index)].name;
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// A picture whose cost the estimate refuses is never decoded; one whose
// work is cancelled midway takes back what it wrote, so that no cut or
// unlisted file stays behind.
PictureOutcome GenerationRun::make_picture(int index) const {
    PictureOutcome skipped;
    if (costs_[static_cast<size_t>(index)].refused) {
        skipped.skipped = SkipReason::too_large;
        return skipped;
    }
    const auto task = plan(index, skipped.skipped);
    if (!task) {
        return skipped;
    }
    PictureOutcome outcome;
    if (update_ && update_->reused(index)) {
        outcome = update_->reused_outcome(index);
    } else {
        const DecodeCancelScope cancelScope(&state_.cancelPictures);
        outcome = make_picture_files(*task, settings_, pipeline_);
        if (state_.cancelPictures) {
            if (outcome.written) {
                take_back(outputs_->pictures()[static_cast<size_t>(index)], false);
            }
            return PictureOutcome();
        }
    }
    write_own_page(index, outcome);
    return outcome;
}

// Removes every file the entry `planned` may have written, its page when
// `page` (a standing page that this run left as it was stays).
void GenerationRun::take_back(const PlannedPicture &planned, bool page) const {
    if (page && pictureFolder_.is_open()) {
        remove_output(pictureFolder_, planned.name + ".html");
    }
    if (thumbnailFolder_.is_open()) {
        remove_output(thumbnailFolder_, planned.thumbnailName);
    }
    if (pictureFolder_.is_open()) {
        remove_output(pictureFolder_, planned.name);
    }
    for (const ExtraOutput &extra : planned.extras) {
        const OutputFolder &folder = extra.inPreviewDir ? thumbnailFolder_ : pictureFolder_;
        if (folder.is_open()) {
            remove_output(folder, extra.name);
        }
    }
}

// Picture `index`'s cost for the budget, kept for its work and its commit.
uint64_t GenerationRun::estimate_cost(int index) {
    if (outputs_->pictures()[static_cast<size_t>(index)].name.empty() ||
        (update_ && update_->reused(index))) {
        return 0;
    }
    PictureCost &cost = costs_[static_cast<size_t>(index)];
    const char *path = sourcePaths_[static_cast<size_t>(index)].c_str();
    if (pipeline_.loadRows != nullptr) {
        cost = pipeline_.estimateRowsCost(path, [this](uint64_t width, uint64_t height) {
            return band_output_bytes(settings_, width, height);
        });
    } else {
        cost = pipeline_.estimateCost(path);
    }
    return cost.refused ? 0 : cost.bytes;
}

PoolBudget GenerationRun::pool_budget() {
    PoolBudget budget;
    budget.limit = state_.memoryBudget != 0 ? state_.memoryBudget : default_memory_budget();
    budget.cost = [this](int index) { return estimate_cost(index); };
    report_debug("Generate: memory budget %llu bytes\n",
                 static_cast<unsigned long long>(budget.limit));
    return budget;
}

// Says which picture was refused and why, in list order.
void GenerationRun::report_refusal(int index) {
    WorkerMessage message;
    message.file = sourcePaths_[static_cast<size_t>(index)];
    message.reason = refusal_text(costs_[static_cast<size_t>(index)], decode_pixel_limit());
    report_debug("Generate: %s: %s\n", message.file.c_str(), message.reason.c_str());
    show(std::move(message));
}

// Counts a skipped entry and says why to whoever listens, in list order.
void GenerationRun::note_skipped(int index, SkipReason why) {
    ++state_.counts.filesSkipped;
    if (state_.noteSkipped) {
        state_.noteSkipped(sourcePaths_[static_cast<size_t>(index)], why);
    }
}

// Everything after a picture's files, in list order: its page and cell,
// the progress signal, fileNr and the row and page breaks. False when the
// next index page cannot be created.
bool GenerationRun::commit(int index, PictureOutcome &outcome, IndexPageWriter &pages) {
    list_.database[static_cast<size_t>(index)].name =
        outputs_->pictures()[static_cast<size_t>(index)].name;
    if (costs_[static_cast<size_t>(index)].refused) {
        report_refusal(index);
    }
    const bool shown = write_picture_pages(index, outcome, pages);
    if (update_) {
        if (!update_->reused(index) && outcome.written) {
            ++state_.counts.picturesMade;
        }
        update_->note_outcome(index, outcome);
    } else if (outcome.written) {
        ++state_.counts.picturesMade;
    }
    if (shown) {
        note_cover(index, outcome);
    }
    if (!outcome.written) {
        note_skipped(index, outcome.skipped);
    } else if (shown && outcome.unwritten == 0) {
        ++state_.counts.picturesWritten;
    } else {
        ++state_.counts.picturesFailed;
    }
    signal();
    state_.fileNr = filesBefore_ + index + 1;
    return pages.count_picture(index + 1 < count_);
}

// Shows the messages of entry `index`'s work and, when it was made, takes
// its page into the links and its cell into the index page. An entry
// without a page gets no cell either, and its files are taken back: no
// link of the gallery leads to a page that is not there. True when the
// entry has its cell.
bool GenerationRun::write_picture_pages(int index, PictureOutcome &outcome,
                                        IndexPageWriter &pages) {
    for (const WorkerMessage &message : outcome.messages) {
        show(message);
    }
    state_.counts.unwrittenOutputs += outcome.unwritten;
    if (!outcome.written) {
        return false;
    }
    if (!adopt_page(index, outcome.page)) {
        ++outcome.unwritten;
        ++state_.counts.unwrittenOutputs;
        take_back(outputs_->pictures()[static_cast<size_t>(index)], false);
        return false;
    }
    const FileEntry &entry = list_.database[static_cast<size_t>(index)];
    IndexCell cell;
    cell.name = entry.name;
    cell.comment = entry.comment;
    cell.listedName = listedNames_[static_cast<size_t>(index)];
    cell.thumbnailName = outputs_->pictures()[static_cast<size_t>(index)].thumbnailName;
    cell.thumbnail2xName = style_.thumbnail_2x_name(extra_names(index), outcome.shown);
    cell.thumbnailWidth = outcome.shown.thumbnail.width;
    cell.thumbnailHeight = outcome.shown.thumbnail.height;
    pages.add_cell(cell);
    return true;
}

// What the fields of entry `index`'s page show, but its neighbours.
PicturePageFields GenerationRun::page_fields(int index, const PictureOutcome &outcome) const {
    PicturePageFields fields;
    fields.destination = settings_.tDstName;
    fields.pictureDir = settings_.tPictureDir;
    fields.name = outputs_->pictures()[static_cast<size_t>(index)].name;
    fields.mainPage = settings_.tHtmlName;
    fields.comment = list_.database[static_cast<size_t>(index)].comment;
    fields.textMode = settings_.tCommSubpage;
    fields.menuMode = settings_.tPageMenu;
    const long long perPage = static_cast<long long>(std::max(1, settings_.picsColumns)) *
                              std::max(1, settings_.tColumnsOnPage);
    fields.listedName = listedNames_[static_cast<size_t>(index)];
    fields.indexPage =
        page_name(static_cast<int>((album_count() + index) / perPage), settings_.tHtmlName);
    fields.extraNames = extra_names(index);
    fields.shown = outcome.shown;
    fields.shared = shared_;
    return fields;
}

// The names of entry `index`'s further files, in the style's order.
std::vector<std::string> GenerationRun::extra_names(int index) const {
    std::vector<std::string> names;
    for (const ExtraOutput &extra : outputs_->pictures()[static_cast<size_t>(index)].extras) {
        names.push_back(extra.name);
    }
    return names;
}

// The files the style's pages share (the modern stylesheet and script),
// written into the destination before the first page that links them.
void GenerationRun::write_shared_files() {
    for (size_t i = 0; i < shared_.size(); ++i) {
        write_shared_file(shared_[i], style_.shared_file_bytes(i, settings_));
    }
}

// Writes `text` as the destination's file `name`; a file that cannot be
// written is counted and shown, and the run goes on (its pages work
// without their style).
void GenerationRun::write_shared_file(const std::string &name, const std::string &text) {
    const std::string path = AddPart(settings_.tDstName, name);
    take_failure_reason();
    if (!may_replace(path, -1)) {
        ++state_.counts.unwrittenOutputs;
        show(worker_message(Text::kCannotWriteDestination, path,
                            "it would replace a source picture"));
        return;
    }
    // An update leaves a shared file whose bytes are the same as it stands.
    if (settings_.update && keep_same_file(destination_, name, text)) {
        return;
    }
    TemporaryOutput file;
    errno = 0;
    std::FILE *stream = file.create(destination_) ? file.stream() : nullptr;
    bool whole =
        stream != nullptr && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const int error = errno;
    PublishStatus status = PublishStatus::failed;
    if (whole) {
        errno = 0;
        status = file.publish(name);
    }
    if (status == PublishStatus::failed) {
        ++state_.counts.unwrittenOutputs;
        show(worker_message(Text::kCannotWriteDestination, path,
                            system_reason(whole ? errno : error)));
    } else if (status == PublishStatus::replaced_link) {
        show(worker_message(path, kReplacedLinkReason));
    }
}

// The nearest entry before (`step` -1) or after (1) entry `index` that is
// planned a page: its neighbour while every picture gets one.
std::optional<std::string> GenerationRun::expected_neighbour(int index, int step) const {
    for (int other = index + step; other >= 0 && other < count_; other += step) {
        const std::string &name = outputs_->pictures()[static_cast<size_t>(other)].name;
        if (!name.empty()) {
            return name;
        }
    }
    return std::nullopt;
}

// Writes the page of `fields`, with the reason reported when it fails.
// An update leaves a page that stands there (`standing`) as it is when its
// bytes are the same: `made` then stays false. A standing page that cannot
// be written again goes, as a page that could not be made is missing.
PublishStatus GenerationRun::write_page(const PicturePageFields &fields, bool standing,
                                        bool &made) const {
    made = false;
    const std::string name = fields.name + ".html";
    if (standing && keep_same_file(pictureFolder_, name, picture_page_bytes(fields, settings_))) {
        return PublishStatus::published;
    }
    const PublishStatus written = *gen(fields, settings_, pictureFolder_);
    if (written != PublishStatus::failed) {
        made = true;
    } else if (standing) {
        const std::string reason = take_failure_reason();
        remove_output(pictureFolder_, name);
        report_failure(picture_page_path(fields.destination, fields.pictureDir, fields.name),
                       reason);
    }
    return written;
}

// The page of entry `index`, written by the thread that made its picture,
// so that the pages of many small pictures are written side by side. It
// leads to the neighbours expected; the commit, in list order, writes it
// again in the rare case that they have no page. Memory that runs out
// takes back a page made here, as the picture's other files will be.
void GenerationRun::write_own_page(int index, PictureOutcome &outcome) const {
    if (!outcome.written || !pictureFolder_.is_open()) {
        return;
    }
    WrittenPage &page = outcome.page;
    const std::string &name = outputs_->pictures()[static_cast<size_t>(index)].name;
    const bool standing = settings_.update && is_regular_file_at(pictureFolder_, name + ".html");
    try {
        page.tried = true;
        page.fields = page_fields(index, outcome);
        page.fields.previous = expected_neighbour(index, -1);
        page.fields.next = expected_neighbour(index, 1);
        take_failure_reason();
        page.status = write_page(page.fields, standing, page.made);
        if (page.status == PublishStatus::failed) {
            page.reason = take_failure_reason();
        }
    } catch (const std::bad_alloc &) {
        if (!standing) {
            remove_output(pictureFolder_, name + ".html");
        }
        throw;
    }
}

// Takes entry `index`'s page into the run's links, in list order. A page
// that is missing is said (the caller counts it), and its neighbours link
// past it. A page whose "Previous" is not the last page is written again,
// as is the last page when its "Next" does not lead here; should that
// fail, this page goes and is said, as one that could not be made. The
// page's fields move into the links; what it tried and made stays. False
// when the entry has no page.
bool GenerationRun::adopt_page(int index, WrittenPage &page) {
    const std::string &path = outputs_->pictures()[static_cast<size_t>(index)].pagePath;
    if (!pictureFolder_.is_open()) {
        if (!picturesMissing_.empty()) {
            show(worker_message(Text::kCannotWriteDestination, path, picturesMissing_));
        }
        return false;
    }
    if (!page.tried) {
        return false;
    }
    if (page.status == PublishStatus::failed) {
        show(worker_message(Text::kCannotWriteDestination, path, page.reason));
        return false;
    }
    if (page.status == PublishStatus::replaced_link) {
        show(worker_message(path, kReplacedLinkReason));
    }
    const std::optional<std::string> previous =
        lastPage_ ? std::optional(lastPage_->name) : std::nullopt;
    if (page.fields.previous != previous) {
        page.fields.previous = previous;
        take_failure_reason();
        bool made = false;
        if (write_page(page.fields, true, made) == PublishStatus::failed) {
            show(worker_message(Text::kCannotWriteDestination, path, take_failure_reason()));
            return false;
        }
    }
    settle_last_page(page.fields.name);
    lastPage_ = std::move(page.fields);
    lastPagePath_ = path;
    return true;
}

// Leads the last page to `next`: written again when it leads elsewhere.
void GenerationRun::settle_last_page(const std::optional<std::string> &next) {
    if (lastPage_ && lastPage_->next != next) {
        relink_last_page(next);
    }
}

// Writes the last page again with `next` as its "Next", past a page that
// failed. Should that fail too, the page stays as it was, and it is said.
void GenerationRun::relink_last_page(const std::optional<std::string> &next) {
    if (!lastPage_) {
        return;
    }
    lastPage_->next = next;
    take_failure_reason();
    if (gen(*lastPage_, settings_, pictureFolder_) == PublishStatus::failed) {
        show(worker_message(Text::kCannotWriteDestination, lastPagePath_, take_failure_reason()));
    }
}

// After a failure, the pictures the pool had started ahead of the last
// commit (index `from` on) are finished and then taken back through their
// folders' descriptors: no cell or page of the run shows them.
void GenerationRun::take_back_uncommitted(PicturePool &pool, int from) {
    pool.stop();
    for (int index = from; index < count_; ++index) {
        std::optional<PictureOutcome> outcome;
        try {
            outcome = pool.take(index);
        } catch (...) {
            // A picture whose work failed may still have left its
            // thumbnail: taken back like the others.
            outcome.emplace().written = true;
        }
        if (!outcome) {
            return;
        }
        const PlannedPicture &planned = outputs_->pictures()[static_cast<size_t>(index)];
        if (!outcome->written || planned.name.empty()) {
            continue;
        }
        take_back(planned, outcome->page.tried && outcome->page.made);
    }
}

// Memory that ran out for picture `index` (in its work, or in its commit,
// whose page is `committed`) ends the run on that message, but what was
// written keeps its links: the last page leads nowhere, as nothing after
// it is kept; the picture's own files and the ones started ahead are taken
// back; the open index page gets its end as after an abort.
void GenerationRun::end_on_memory_error(PicturePool &pool, int index, const WrittenPage *committed,
                                        IndexPageWriter &pages) {
    fail(Text::kCannotAllocateMemory);
    const PlannedPicture &planned = outputs_->pictures()[static_cast<size_t>(index)];
    // A commit that got as far as taking the picture's page into the links
    // keeps it: the page before already leads there.
    const bool pageKept = committed != nullptr && lastPage_ && lastPagePath_ == planned.pagePath;
    settle_last_page(std::nullopt);
    if (!pageKept && !planned.name.empty()) {
        take_back(planned, committed != nullptr && committed->tried && committed->made);
    }
    take_back_uncommitted(pool, index + 1);
    // The memory error stays the run's message; a page cut short is only
    // noted.
    if (!pages.finish()) {
        report_debug("Generate: %s not written whole after the memory error\n",
                     pages.failed_page().c_str());
    }
}

int GenerationRun::album_count() const {
    return place_.node != nullptr ? static_cast<int>(place_.node->albums.size()) : 0;
}

// Makes the sub-albums, each into its planned folder, before this album's
// pages show them. An abort leaves the albums not yet made with cells that
// link to them, as the pictures never tried keep their links. False when
// a sub-album's run ended on an error: the whole run ends with it.
bool GenerationRun::run_albums() {
    const int albums = album_count();
    for (int i = 0; i < albums; ++i) {
        const AlbumNode &album = place_.node->albums[static_cast<size_t>(i)];
        const std::string &folder = albumFolders_[static_cast<size_t>(i)];
        AlbumSummary made;
        if (state_.tQuit != 1 && !state_.cancelPictures) {
            made = run_album(album, folder);
        }
        if (state_.errorString != nullptr) {
            return false;
        }
        summary_.pictures += made.pictures;
        albumCells_.push_back(album_cell_of(album, folder, made));
    }
    return true;
}

// Runs sub-album `album` into `folder` of this album's destination, made
// here without following a link. A folder that cannot be made is said and
// counted; its album stays empty.
AlbumSummary GenerationRun::run_album(const AlbumNode &album, const std::string &folder) {
    std::string where;
    errno = 0;
    // Closed again before the album runs, which opens it as its own
    // destination: a level of albums keeps no more open than it needs.
    const ReachStatus status = [&] {
        OutputFolder reached;
        return reach_folder(destination_, folder, true, reached, where);
    }();
    if (status != ReachStatus::reached) {
        const std::string reason =
            status == ReachStatus::link ? kLinkNotFollowedReason : system_reason(errno);
        ++state_.counts.unwrittenOutputs;
        show(worker_message(Text::kCannotWriteDestination, where, reason));
        return AlbumSummary();
    }
    GallerySettings settings = sub_album_settings(settings_, album, folder);
    FileList list;
    initFileList(list);
    // The walk checked the folder it found at this path (not a link out of
    // the source, say); another one put there since is not read: its album
    // comes out empty, and the folder is named as skipped.
    AlbumNode emptied;
    const AlbumNode *node = &album;
    if (FolderId now; folder_id(album.source, now) && now == album.id) {
        list_album_files(album, settings, list);
    } else {
        emptied.folderName = album.folderName;
        emptied.source = album.source;
        node = &emptied;
        createFileList(list, settings, FileListSource());
        ++state_.counts.foldersSkipped;
        if (state_.noteSkipped) {
            state_.noteSkipped(album.source, SkipReason::folder_changed);
        }
    }
    AlbumPlace place{node, up_link(settings_), place_.filesDone};
    // On the heap: a tree of albums is as deep as its folders.
    const auto run =
        std::make_unique<GenerationRun>(settings, list, state_, pipeline_, std::move(place));
    run->run();
    return run->summary();
}

// The sub-albums' cells, first on the first pages, each counted in the
// grid like a picture. False when the next page cannot be created.
bool GenerationRun::write_album_cells(IndexPageWriter &pages) {
    for (size_t i = 0; i < albumCells_.size(); ++i) {
        pages.add_album_cell(albumCells_[i]);
        if (!pages.count_picture(i + 1 < albumCells_.size() || count_ > 0)) {
            return false;
        }
    }
    // Without a picture of its own, an album's cover is its first
    // sub-album's.
    for (const AlbumCell &cell : albumCells_) {
        if (!cell.cover.empty()) {
            summary_.cover = cell.folder + "/" + cell.cover;
            summary_.cover2x = cell.cover2x.empty() ? "" : cell.folder + "/" + cell.cover2x;
            summary_.coverWidth = cell.coverWidth;
            summary_.coverHeight = cell.coverHeight;
            break;
        }
    }
    return true;
}

// Counts a written picture in the album, and takes the first one's
// thumbnail as its cover.
void GenerationRun::note_cover(int index, const PictureOutcome &outcome) {
    ++summary_.pictures;
    if (ownPictures_++ > 0 || place_.node == nullptr) {
        return;
    }
    const PlannedPicture &planned = outputs_->pictures()[static_cast<size_t>(index)];
    summary_.cover = settings_.tPreviewDir + "/" + planned.thumbnailName;
    summary_.cover2x.clear();
    const std::string doubled = style_.thumbnail_2x_name(extra_names(index), outcome.shown);
    if (!doubled.empty()) {
        summary_.cover2x = settings_.tPreviewDir + "/" + doubled;
    }
    summary_.coverWidth = outcome.shown.thumbnail.width;
    summary_.coverHeight = outcome.shown.thumbnail.height;
}

void GenerationRun::run() {
    {
        // Nothing can be read or written when neither directory opens.
        const DirectoryLock source(settings_.tSrcName);
        const DirectoryLock destination(settings_.tDstName);
        if (!source.held() && !destination.held()) {
            fail(Text::kCouldNotLock, settings_.tSrcName.empty() ? "." : settings_.tSrcName,
                 source.reason());
            return;
        }
    }
    std::optional<Text> message = missing_name(settings_);
    if (!message) {
        message = refused_name(settings_);
    }
    if (message) {
        fail(*message);
        deleteFileList(list_);
        return;
    }
    const DirectoryLock sourceLock(settings_.tSrcName);
    if (!sourceLock.held()) {
        fail(Text::kCouldNotLock, settings_.tSrcName, sourceLock.reason());
        return;
    }
    if (!prepare_entries()) {
        // An index page would have to be a folder: it cannot be created.
        fail(Text::kCannotCreateFile);
        return;
    }
    if (!open_outputs()) {
        return;
    }
    plan_update();
    write_shared_files();
    if (!run_albums()) {
        return;
    }
    write_gallery();
}

// The index pages and the pictures, once the sub-albums are done. A frame
// of its own: its writers and pool are no part of the frames that stand
// for every level of albums while the deeper ones run.
void GenerationRun::write_gallery() {
    const std::unique_ptr<IndexPageLayout> layout = style_.index_layout(settings_, shared_, pages_);
    IndexPageWriter pages(
        settings_, *layout, pages_,
        [this](const std::string &path) { return may_replace(path, -1); }, destination_,
        [this](const std::string &path) { show(worker_message(path, kReplacedLinkReason)); });
    pages.link_up(place_.upLink);
    if (!pages.open_first()) {
        fail_on_page(pages);
        return;
    }
    if (!write_album_cells(pages)) {
        fail_on_page(pages);
        return;
    }
    filesBefore_ = place_.filesDone != nullptr ? *place_.filesDone : 0;
    state_.fileNr = filesBefore_;
    // A picture starts only while no abort is asked for; the ones started
    // are all finished and written in order before the page gets its end.
    const int threads = picture_threads();
    // An update's pictures that need no work cost nothing and hold no
    // memory: they do not count in the window, so that the ones to be made,
    // spread over the list, are made side by side.
    const int window = 2 * threads + (update_ ? update_->reused_count() : 0);
    PicturePool pool(
        threads, count_, window, [this] { return state_.tQuit != 1 && !state_.cancelPictures; },
        [this](int index) { return make_picture(index); }, pool_budget());
    int index = 0;
    bool committing = false;
    std::optional<PictureOutcome> outcome;
    try {
        for (; index < count_; ++index) {
            committing = false;
            outcome = pool.take(index);
            if (!outcome) {
                break;
            }
            committing = true;
            if (!commit(index, *outcome, pages)) {
                fail_on_page(pages);
                settle_last_page(std::nullopt);
                take_back_uncommitted(pool, index + 1);
                return;
            }
        }
    } catch (const std::bad_alloc &) {
        end_on_memory_error(pool, index, committing ? &outcome->page : nullptr, pages);
        return;
    }
    if (place_.filesDone != nullptr) {
        *place_.filesDone += count_;
    }
    // The entries never tried after an abort are linked as if they had
    // pages, so an aborted gallery keeps the links it always had.
    settle_last_page(neighbour(index));
    // A last page the disk cut short is no written gallery: said as for a
    // page that could not be created.
    if (!pages.finish()) {
        fail_on_page(pages);
    }
    finish_update();
}

// A run with sub-folders: the album tree is walked first, then the source
// runs as its top album with the selected files.
void run_album_tree(const GallerySettings &settings, FileList &list, GenerationState &state,
                    const PicturePipeline &pipeline) {
    AlbumWalkRules rules = album_walk_rules(settings);
    rules.maxDepth = album_depth_limit();
    const AlbumTree tree = album_tree(settings.tSrcName, rules);
    // Said before the first picture, so that no folder is left out
    // without a word.
    for (const SkippedFolder &folder : tree.skipped) {
        ++state.counts.foldersSkipped;
        report_debug("Generate: folder %s: %s\n", folder.path.c_str(),
                     skip_reason_text(folder.why));
        if (state.noteSkipped) {
            state.noteSkipped(folder.path, folder.why);
        }
    }
    const long long files = static_cast<long long>(list.filesInDir) + files_below(tree.root);
    state.filesInRun =
        static_cast<int>(std::min<long long>(files, std::numeric_limits<int>::max()));
    int filesDone = 0;
    GenerationRun(settings, list, state, pipeline, AlbumPlace{&tree.root, "", &filesDone}).run();
}

}  // namespace

void Generate(const GallerySettings &settings, FileList &list, GenerationState &state,
              const PicturePipeline &pipeline) {
    state.tIsWorking = 1;
    state.counts = RunCounts();
    state.errorFile.clear();
    state.errorReason.clear();
    state.filesInRun = list.filesInDir;
    try {
        if (settings.includeSubfolders && settings.sgGallery == PictureSource::kDirlist) {
            run_album_tree(settings, list, state, pipeline);
        } else {
            GenerationRun(settings, list, state, pipeline).run();
        }
    } catch (const std::bad_alloc &) {
        state.errorString = interface_text(Text::kCannotAllocateMemory);
    }
    state.tIsWorking = 0;
    if (state.onProgress) {
        state.onProgress();
    }
}

void Generate(const GallerySettings &settings, FileList &list, GenerationState &state) {
    Generate(settings, list, state, banded_pipeline());
}
