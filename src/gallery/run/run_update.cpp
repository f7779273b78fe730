// SPDX-License-Identifier: GPL-3.0-or-later
// The update record of one run, from its first read to its last write.
#include "gallery/run/run_update.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "file/path_join.h"

// Call this before the picture and thumbnail folders are reached, as they take over the
// destination's record. That record points into session_, so this object must stay in place while
// the folders are written to.
void RunUpdate::start(const GallerySettings &settings, OutputFolder &destination,
                      const RunReport &report) {
    session_.emplace(settings, destination);
    std::vector<WorkerMessage> warnings;
    session_->open(warnings);
    for (WorkerMessage &warning : warnings) {
        report.show(std::move(warning));
    }
    if (session_->active()) {
        destination.record = &*session_;
    } else {
        // An empty session_ is how the other methods know that no record is kept.
        session_.reset();
    }
}

void RunUpdate::plan(RunPlan &plan, const RunFolders &folders) {
    if (!session_) {
        return;
    }
    // One list of files per picture, in plan order, so that files[i] belongs to source i.
    std::vector<std::vector<PlannedFile>> files;
    files.reserve(plan.outputs().pictures().size());
    for (const PlannedPicture &planned : plan.outputs().pictures()) {
        files.push_back(entry_files(planned, folders.thumbnails, folders.pictures));
    }
    session_->set_order_dates(plan.take_order_dates());
    session_->plan_entries(plan.sources(), files);
    session_->set_albums(plan.album_folders());
}

void RunUpdate::finish(const GallerySettings &settings, const RunPlan &plan, RunFolders &folders,
                       GenerationState &state) {
    // After a failed or stopped run nothing is removed here and the new record is not put in
    // place.
    if (!session_ || state.errorString != nullptr || state.tQuit != 0) {
        return;
    }
    OutputPlaces places;
    places.destination = &folders.destination;
    places.thumbnails = &folders.thumbnails;
    places.pictures = &folders.pictures;
    places.htmlName = settings.tHtmlName;
    places.sources = &plan.protected_sources();
    session_->finish(places, folders.destination);
    // Each album keeps its own record in its folder: the counts add up.
    state.counts.filesRemoved += session_->removed();
    for (const std::string &kept : session_->kept()) {
        ++state.counts.filesKept;
        if (state.noteKept) {
            state.noteKept(AddPart(settings.tDstName, kept));
        }
    }
    if (const int unwritten = session_->unwritten_files(); unwritten >= 0) {
        const int before = state.counts.filesNotWritten;
        // The count starts at -1 for "not counted", which must not enter the sum: a first album
        // with 4 such files gives 0 + 4, a second with 3 then gives 7.
        state.counts.filesNotWritten = std::max(before, 0) + unwritten;
    }
}
