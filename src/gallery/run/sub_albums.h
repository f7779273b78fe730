// SPDX-License-Identifier: GPL-3.0-or-later
// The sub-albums of a run over an album tree: each run into its planned
// folder before the album's own pages, their cells, and the summary the
// album gives its parent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "file/safe_output.h"
#include "gallery/run/album_run.h"
#include "gallery/run/generation_state.h"
#include "gallery/run/index_page_writer.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "gallery/work/picture_work.h"
#include "settings/gallery_settings.h"
#include "styles/style.h"

// Runs one sub-album with its settings and list at its place in the tree,
// and returns what it made.
using AlbumRunner =
    std::function<AlbumSummary(const GallerySettings &settings, FileList &list, AlbumPlace place)>;

// The run's album and what its sub-albums gave.
class SubAlbums {
  public:
    SubAlbums(const GallerySettings &settings, GenerationState &state, const RunReport &report,
              const GalleryStyle &style, AlbumPlace place)
        : settings_(settings),
          state_(state),
          report_(report),
          style_(style),
          place_(std::move(place)) {}

    // Where the run stands in the album tree.
    const AlbumPlace &place() const { return place_; }

    // Makes the sub-albums with `runAlbum`, each into its planned folder
    // of `folders` in `destination`, before this album's pages show them.
    // An abort leaves the albums not yet made with cells that link to
    // them, as the pictures never tried keep their links. False when a
    // sub-album's run ended on an error: the whole run ends with it.
    bool run_all(const std::vector<std::string> &folders, const OutputFolder &destination,
                 const AlbumRunner &runAlbum);

    // The sub-albums' cells, first on the first pages, each counted in the
    // grid like a picture (`picturesFollow`: the album has pictures of its
    // own after them). False when the next page cannot be created.
    bool write_cells(IndexPageWriter &pages, bool picturesFollow);

    // Counts a written picture (entry `index` of `plan`) in the album, and
    // takes the first one's thumbnail as its cover.
    void note_cover(const RunPlan &plan, int index, const PictureOutcome &outcome);

    // What the run made, for its parent album's cell.
    const AlbumSummary &summary() const { return summary_; }

  private:
    AlbumSummary run_album(const AlbumNode &album, const std::string &folder,
                           const OutputFolder &destination, const AlbumRunner &runAlbum);

    const GallerySettings &settings_;
    GenerationState &state_;
    const RunReport &report_;
    const GalleryStyle &style_;
    AlbumPlace place_;
    std::vector<AlbumCell> cells_;
    AlbumSummary summary_;
    int ownPictures_ = 0;
};
