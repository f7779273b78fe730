// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a run's entries, their sources and the plan of every name
// the run writes, with the guard that keeps its writes off its sources.
#include "gallery/run/run_plan.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "file/path_join.h"
#include "file/regular_file.h"
#include "file/report.h"
#include "gallery/plan/picture_order.h"
#include "gallery/run/generation_state.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/write_order.h"

namespace {

// The order date of a picture without an EXIF date: it is sorted by its
// file's time, which a stat tells.
constexpr const char *kNoExifDate = "-";

}  // namespace

// The path of the source of list entry `entry`.
std::string RunPlan::source_path(const FileEntry &entry) const {
    // Only a list read with kDirlist has its entries joined to tSrcName; entries of the other
    // sources carry their full path themselves.
    return settings_.sgGallery != PictureSource::kDirlist ? entry.path
                                                          : AddPart(settings_.tSrcName, entry.name);
}

// Puts the entries in the order of settings.pictureOrder; by name they
// stay as listed.
void RunPlan::order_entries() {
    // This early return also leaves orderDates_ empty, so take_order_dates() then hands over an
    // empty list.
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
    // Indexed by the position as listed, not as sorted; the loop at the end brings the dates into
    // the sorted order. In a plain run the elements stay default-made.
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
            // A recorded date counts only while the source's stamp can be taken and equals the
            // recorded one; otherwise the EXIF data is read again.
            if (date.stamp && found != kept.end() && found->second.stamp == date.stamp) {
                date.exifDate = found->second.exifDate;
            } else {
                date.exifDate = exif_date_taken(path);
                // "No date" is kept as "-" rather than as an empty string, so it is an answer the
                // record can hold: a picture without an EXIF date gets "-" here, sorts by its file
                // time, and with an unchanged stamp takes "-" from the record next time without
                // being read.
                date.exifDate = date.exifDate.empty() ? kNoExifDate : date.exifDate;
            }
            if (date.exifDate != kNoExifDate) {
                return date.exifDate;
            }
            return date.stamp ? file_time_key(date.stamp->modified_seconds()) : std::string();
        });
    // Entries and dates go through the same permutation, so orderDates_[i] describes entry i
    // afterwards: an order of 2, 0, 1 puts the third listed entry and its date first. Each
    // position may occur only once, since its entry is moved out. The last line moves the entries
    // back into the caller's list, whose slots past count_ are untouched.
    std::vector<FileEntry> ordered;
    ordered.reserve(order.size());
    for (const size_t position : order) {
        ordered.push_back(std::move(entries[static_cast<long>(position)]));
        orderDates_.push_back(std::move(dates[position]));
    }
    std::move(ordered.begin(), ordered.end(), entries);
}

// Call this once, before the other methods: it appends to the member vectors and creates outputs_,
// which the accessors dereference unchecked. Sorting comes before the paths and names are taken,
// so that one index means the same entry in the list, sourcePaths_, listedNames_ and the planned
// pictures.
bool RunPlan::prepare(int callerPages, const AlbumPlace &place, const GalleryStyle &style) {
    // The caller's count is not relied on as an index bound: 12 files claimed for 10 entries gives
    // 10, a negative count gives 0.
    count_ = std::clamp(list_.filesInDir, 0, static_cast<int>(list_.database.size()));
    order_entries();
    std::vector<std::string> names;
    for (int i = 0; i < count_; ++i) {
        const FileEntry &entry = list_.database[static_cast<size_t>(i)];
        sourcePaths_.push_back(source_path(entry));
        names.push_back(entry.name);
        protected_.add(sourcePaths_.back());
    }
    // Sub-album cells come first and take their places in the grid.
    albums_ = place.node != nullptr ? static_cast<int>(place.node->albums.size()) : 0;
    const int needed =
        compute_pages(count_ + albums_, settings_.picsColumns, settings_.tColumnsOnPage);
    // A sub-album's pages are its own count; the top's are the caller's
    // unless sub-albums add to them.
    const bool subAlbum = !place.upLink.empty();
    // pageCount sizes the plan, pages_ is what the run writes, and they can differ. With 3 caller
    // pages and 5 needed, a top album without sub-albums plans 5 and writes 3; with sub-albums it
    // plans and writes 5. With only 2 needed, a sub-album has 2 and a top album keeps 3.
    const int pageCount = subAlbum ? needed : std::max(callerPages, needed);
    pages_ = subAlbum || albums_ > 0 ? pageCount : callerPages;
    outputs_.emplace(settings_, pageCount);
    for (const std::string &shared : style.shared_files()) {
        shared_.push_back(outputs_->reserve_shared("", shared));
    }
    if (albums_ > 0) {
        std::vector<std::string> folderNames;
        for (const AlbumNode &album : place.node->albums) {
            folderNames.push_back(album.folderName);
        }
        albumFolders_ = outputs_->add_albums(folderNames);
    }
    outputs_->add_pictures(names);
    listedNames_ = std::move(names);
    return !outputs_->blocked();
}

// A result of 0 means that the worker's own thread makes the pictures in list order.
int RunPlan::picture_threads(int jobs, int reused) const {
    // An update's pictures that need no work take no thread: handing them
    // to a pool costs more than they do.
    const int work = count_ - reused;
    // With 8 jobs, 10 entries and 7 reused, 3 threads are enough; with 9 reused one picture
    // remains and the result is 0.
    const int threads = std::min(resolve_jobs(jobs), work);
    if (threads <= 1) {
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
    // The index -1 belongs to no entry, so a picture's own source is put to the decoding test like
    // any other source.
    const bool ordered = run_depends_on_order(
        files, [this](const std::string &path) { return !may_replace(path, -1); });
    if (ordered) {
        report_debug("Generate: outputs overlap sources or each other, one picture at a time\n");
        return 0;
    }
    return threads;
}

// The task points into `folders`, which must outlive it.
std::optional<PictureTask> RunPlan::task(int index, const RunFolders &folders,
                                         SkipReason &why) const {
    const PlannedPicture &planned = outputs_->pictures()[static_cast<size_t>(index)];
    // The reason is set ahead of each group of checks, so that every early return already carries
    // the right one; it becomes none only at the end.
    why = SkipReason::unreadable;
    if (planned.name.empty()) {
        return std::nullopt;
    }
    why = SkipReason::path_too_long;
    PictureTask task;
    task.name = planned.name;
    // A folder that is not open becomes a null pointer, with the reason beside it; that reason is
    // empty when the folder was already reported.
    task.thumbnails = folders.thumbnails.is_open() ? &folders.thumbnails : nullptr;
    task.pictures = folders.pictures.is_open() ? &folders.pictures : nullptr;
    task.thumbnailsMissing = folders.thumbnailsMissing;
    task.picturesMissing = folders.picturesMissing;
    task.sourcePath = sourcePaths_[static_cast<size_t>(index)];
    task.thumbnailName = planned.thumbnailName;
    task.thumbnailPath = planned.thumbnailPath;
    task.picturePath = planned.picturePath;
    task.extras = planned.extras;
    // The page is not part of the task, yet its path is held to the same limits, so an entry whose
    // page cannot be written is skipped as a whole.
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
    // This comes after the length checks because may_replace can open and decode a file.
    why = SkipReason::overwrites_source;
    for (const std::string *path : written) {
        if (!may_replace(*path, index)) {
            return std::nullopt;
        }
    }
    why = SkipReason::none;
    return task;
}

bool RunPlan::may_replace(const std::string &path, int ownIndex) const {
    const std::string *source = protected_.source_at(path);
    if (source == nullptr) {
        return true;
    }
    // The entry's own source is refused without being opened; another source is refused only if it
    // decodes, so a listed HTML page of an earlier run does not stand in the way.
    bool picture = ownIndex >= 0 && *source == sourcePaths_[static_cast<size_t>(ownIndex)];
    if (!picture) {
        const FileDescriptor file(open_regular_descriptor(source->c_str()));
        picture = file.valid() && decodes_as_picture(file.get(), source->c_str(), pipeline_);
    }
    if (picture) {
        report_debug("Generate: %s would replace the source %s, not written\n", path.c_str(),
                     source->c_str());
    }
    return !picture;
}

// Indexes just outside the list are allowed, so a caller can ask for index - 1 and index + 1 at
// both ends.
std::optional<std::string> RunPlan::neighbour(int index) const {
    if (index < 0 || index >= count_) {
        return std::nullopt;
    }
    const std::string &name = outputs_->pictures()[static_cast<size_t>(index)].name;
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// Unlike neighbour(), this passes over entries without a name: with the names a, none, c, a step
// of 1 from entry 0 gives c.
std::optional<std::string> RunPlan::expected_neighbour(int index, int step) const {
    for (int other = index + step; other >= 0 && other < count_; other += step) {
        const std::string &name = outputs_->pictures()[static_cast<size_t>(other)].name;
        if (!name.empty()) {
            return name;
        }
    }
    return std::nullopt;
}

std::vector<std::string> RunPlan::extra_names(int index) const {
    std::vector<std::string> names;
    for (const ExtraOutput &extra : outputs_->pictures()[static_cast<size_t>(index)].extras) {
        names.push_back(extra.name);
    }
    return names;
}
