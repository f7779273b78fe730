// SPDX-License-Identifier: GPL-3.0-or-later
// A run's use of the update record: read before the first write, told
// which pictures need no work and what each entry made, and finished once
// the whole gallery is written.
#pragma once

#include <optional>

#include "gallery/run/run_folders.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "gallery/update/update_session.h"
#include "settings/gallery_settings.h"

// The run's part in the update record; without one (a run that keeps
// none) every entry is made and nothing is recorded.
class RunUpdate {
  public:
    // Reads the update record before anything is written and shows its
    // warnings. Where the run keeps it, every file put in place in the
    // destination's folders is journalled (the folders reached from
    // `destination` share its record).
    void start(const GallerySettings &settings, OutputFolder &destination, const RunReport &report);
    // Decides which pictures need no new work, before the first one starts.
    void plan(RunPlan &plan, const RunFolders &folders);
    // After a run that wrote its whole gallery (none that failed or was
    // stopped): the earlier run's files that this one did not write go,
    // the new record takes the old one's place, and what it kept and
    // removed is counted and said.
    void finish(const GallerySettings &settings, const RunPlan &plan, RunFolders &folders,
                GenerationState &state);

    // Whether entry `index` needs no new work, and what it then made.
    bool reused(int index) const { return session_ && session_->reused(index); }
    PictureOutcome reused_outcome(int index) const { return session_->reused_outcome(index); }
    // The entries that need no new work.
    int reused_count() const { return session_ ? session_->reused_count() : 0; }
    // Records what entry `index` made.
    void note_outcome(int index, const PictureOutcome &outcome) {
        if (session_) {
            session_->note_outcome(index, outcome);
        }
    }

  private:
    std::optional<UpdateSession> session_;
};
