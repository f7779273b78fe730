// SPDX-License-Identifier: GPL-3.0-or-later
// The folders a run writes into: its destination, locked for the run, and
// the picture and thumbnail folders reached from it.
#pragma once

#include <string>

#include "file/safe_output.h"
#include "gallery/plan/output_plan.h"
#include "gallery/run/run_report.h"
#include "settings/gallery_settings.h"

// The run's output folders (closed when they could not be reached) and why
// the ones not open are not, for their files' messages: empty when open or
// reported once as a link.
struct RunFolders {
    OutputFolder destination;
    OutputFolder pictures;
    OutputFolder thumbnails;
    std::string picturesMissing;
    std::string thumbnailsMissing;

    // Opens and locks settings.tDstName, removing what a killed run left
    // there. False (with the failure reported) when the run cannot go on;
    // a missing destination is said as the first index page of `plan`,
    // which cannot be created there.
    bool open(const GallerySettings &settings, const OutputPlan &plan, RunReport &report);

    // Makes and opens the picture and thumbnail folders inside the open
    // destination, removing what a killed run left in them. Another run
    // that holds one as its own output ends this one (reported).
    void reach_outputs(const GallerySettings &settings, RunReport &report);

    // Removes every file the entry `planned` may have written, its page
    // when `page` (a standing page that this run left as it was stays).
    void take_back(const PlannedPicture &planned, bool page) const;

  private:
    std::string reach(const std::string &relative, OutputFolder &folder, RunReport &report);
};
