// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, locking and reaching a run's output folders, and taking back an
// entry's files from them.
#include "gallery/run/run_folders.h"

#include "file/report.h"
#include "gallery/run/run_checks.h"

bool RunFolders::open(const GallerySettings &settings, const OutputPlan &plan, RunReport &report) {
    Failure failure;
    switch (open_destination(settings.tDstName, destination, failure)) {
        case DestinationStatus::missing:
            // As the index page that cannot be created there.
            report.fail(Text::kCannotCreateFile, plan.index_page_paths().front(), failure.reason);
            return false;
        case DestinationStatus::locked:
            report.fail(Text::kCouldNotLock, settings.tDstName.empty() ? "." : settings.tDstName,
                        kAnotherRunReason);
            return false;
        case DestinationStatus::opened:
            break;
    }
    remove_temporary_leftovers(destination);
    return true;
}

void RunFolders::reach_outputs(const GallerySettings &settings, RunReport &report) {
    picturesMissing = reach(settings.tPictureDir, pictures, report);
    thumbnailsMissing = reach(settings.tPreviewDir, thumbnails, report);
}

// Makes and opens the output folder `relative`. A link on the way is
// reported once, never followed: nothing is written in it. Another run
// that holds the folder as its own output ends this one. Returns why the
// folder is not open, for the messages of the files meant for it: empty
// when it is open or was reported; a folder that cannot be made is quiet
// here, as its files then fail one by one with this reason.
std::string RunFolders::reach(const std::string &relative, OutputFolder &folder,
                              RunReport &report) {
    Failure failure;
    switch (reach_folder(destination, relative, true, folder, failure)) {
        case ReachStatus::link:
            report.show(worker_message(Text::kCannotWriteDestination, failure.file,
                                       kLinkNotFollowedReason));
            return "";
        case ReachStatus::failed: {
            const std::string &reason = failure.reason;
            report_debug("Generate: cannot make the folder %s: %s\n", failure.file.c_str(),
                         reason.c_str());
            return reason.empty() ? "cannot be made" : reason;
        }
        case ReachStatus::reached:
            break;
    }
    const OutputFolder *held[] = {&destination, &pictures};
    if (!lock_output_folder(folder, held)) {
        folder.descriptor.reset();
        report.fail(Text::kCouldNotLock, folder.path, kAnotherRunReason);
    } else {
        remove_temporary_leftovers(folder);
    }
    return "";
}

void RunFolders::take_back(const PlannedPicture &planned, bool page) const {
    if (page && pictures.is_open()) {
        remove_output(pictures, planned.name + ".html");
    }
    if (thumbnails.is_open()) {
        remove_output(thumbnails, planned.thumbnailName);
    }
    if (pictures.is_open()) {
        remove_output(pictures, planned.name);
    }
    for (const ExtraOutput &extra : planned.extras) {
        const OutputFolder &folder = extra.inPreviewDir ? thumbnails : pictures;
        if (folder.is_open()) {
            remove_output(folder, extra.name);
        }
    }
}
