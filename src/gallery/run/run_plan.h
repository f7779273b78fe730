// SPDX-License-Identifier: GPL-3.0-or-later
// What one run will write, decided before the first write: its entries in
// order, their sources, the output plan, and which writes a source forbids.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gallery/plan/file_list.h"
#include "gallery/plan/output_plan.h"
#include "gallery/run/album_run.h"
#include "gallery/run/run_folders.h"
#include "gallery/update/update_session.h"
#include "gallery/work/output_file.h"
#include "gallery/work/picture_work.h"
#include "settings/gallery_settings.h"
#include "styles/style.h"

// The entries of one run and every name it writes.
class RunPlan {
  public:
    RunPlan(const GallerySettings &settings, FileList &list, const PicturePipeline &pipeline)
        : settings_(settings), list_(list), pipeline_(pipeline) {}

    // Orders the entries, takes their source paths and plans the outputs:
    // `style`'s shared files, the folders of `place`'s sub-albums, the
    // pictures; the index pages are `callerPages` (the caller's count) or
    // more where the album needs more. False when the plan is blocked.
    bool prepare(int callerPages, const AlbumPlace &place, const GalleryStyle &style);

    // The entries of the run, in order.
    int count() const { return count_; }
    const FileEntry &entry(int index) const { return list_.database[static_cast<size_t>(index)]; }
    const std::string &source(int index) const { return sourcePaths_[static_cast<size_t>(index)]; }
    const std::vector<std::string> &sources() const { return sourcePaths_; }
    // The name of entry `index` as listed (before change_url): the caption
    // of the styles that show it.
    const std::string &listed_name(int index) const {
        return listedNames_[static_cast<size_t>(index)];
    }
    const OutputPlan &outputs() const { return *outputs_; }
    const PlannedPicture &planned(int index) const {
        return outputs_->pictures()[static_cast<size_t>(index)];
    }
    // The style's shared files, as planned.
    const std::vector<std::string> &shared() const { return shared_; }
    // The index pages the run writes.
    int pages() const { return pages_; }
    // The sub-albums' planned folders and their count.
    const std::vector<std::string> &album_folders() const { return albumFolders_; }
    int album_count() const { return albums_; }
    // The run's source files, for the guard on its writes.
    const ProtectedFiles &protected_sources() const { return protected_; }
    // What an update's date order read of each source, in list order; taken
    // once.
    std::vector<OrderDate> take_order_dates() { return std::move(orderDates_); }

    // False when writing `path` would replace a source picture of this run:
    // the picture's own source (entry `ownIndex`; -1 for none), or another
    // source file that decodes as a picture. Files of the list that are not
    // pictures, such as the pages of an earlier run, may be replaced.
    bool may_replace(const std::string &path, int ownIndex) const;

    // The files of picture `index` in `folders`, or none with `why` it is
    // skipped.
    std::optional<PictureTask> task(int index, const RunFolders &folders, SkipReason &why) const;

    // The threads for the picture work (`jobs` as asked, `reused` pictures
    // that need none): none (the worker's own thread does it) for a single
    // job or picture to make, or when the order of the pictures could
    // change what the run writes; then everything happens in list order.
    int picture_threads(int jobs, int reused) const;

    // The name of entry `index`'s page and picture, or none for an index
    // outside the list or an entry planned no page.
    std::optional<std::string> neighbour(int index) const;
    // The nearest entry before (`step` -1) or after (1) entry `index` that
    // is planned a page: its neighbour while every picture gets one.
    std::optional<std::string> expected_neighbour(int index, int step) const;
    // The names of entry `index`'s further files, in the style's order.
    std::vector<std::string> extra_names(int index) const;

  private:
    std::string source_path(const FileEntry &entry) const;
    void order_entries();

    const GallerySettings &settings_;
    FileList &list_;
    const PicturePipeline &pipeline_;
    int count_ = 0;
    std::vector<std::string> sourcePaths_;
    std::vector<std::string> listedNames_;
    std::vector<std::string> shared_;
    std::optional<OutputPlan> outputs_;
    std::vector<OrderDate> orderDates_;
    ProtectedFiles protected_;
    int pages_ = 1;
    int albums_ = 0;
    std::vector<std::string> albumFolders_;
};
