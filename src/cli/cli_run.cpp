// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's generation run: building the list, progress and messages.
#include "cli/cli_run.h"

#include <filesystem>

#include "cli/cli_gallery.h"
#include "cli/cli_output.h"
#include "cli/cli_project.h"
#include "cli/progress_bar.h"
#include "file/directory_scan.h"
#include "file/path_join.h"
#include "gallery/run/generate.h"

FileListSource directory_source(const std::string &source) {
    FileListSource list;
    for (DirectoryEntry &entry : list_plain_files(source, true)) {
        list.selected.push_back({std::move(entry.name), std::move(entry.comment)});
    }
    return list;
}

void prepare_destination(const GallerySettings &settings) {
    const std::string &destination = settings.tDstName;
    if (destination.size() < 2) {
        return;
    }
    // A source that is not there fails the run: it leaves no new, empty
    // destination behind.
    std::error_code sourceError;
    if (settings.sgGallery != PictureSource::kGalleryFile &&
        !std::filesystem::is_directory(settings.tSrcName.empty() ? "." : settings.tSrcName,
                                       sourceError)) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(destination, error);
}

namespace {

std::string counted(int count, const char *what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// What an update did beyond a plain run: ", 1 made again, 2 earlier files
// removed, 1 earlier file kept: changed since the last run", and when it
// found no record to tell an earlier run's files by, how many files in
// the output folders it did not write.
std::string update_summary(const RunCounts &counts) {
    std::string text = ", " + std::to_string(counts.picturesMade) + " made again, " +
                       counted(counts.filesRemoved, "earlier file") + " removed";
    if (counts.filesKept > 0) {
        text +=
            ", " + counted(counts.filesKept, "earlier file") + " kept: changed since the last run";
    }
    if (const int foreign = counts.filesNotWritten; foreign > 0) {
        text += " (no update record: " + counted(foreign, "file") +
                " in the output folders not written by this run)";
    }
    return text;
}

// What the run made: "3 pictures written, 1 picture failed, 1 file
// skipped; index page out/index.html" (the first index page). A picture
// counts as written only with every file of it; the failed ones are
// named only when there are some. Folders of the source that became no
// album are counted after the files, when there are any.
std::string closing_line(const RunCounts &counts, const GallerySettings &settings) {
    std::string text = counted(counts.picturesWritten, "picture") + " written, ";
    if (counts.picturesFailed > 0) {
        text += counted(counts.picturesFailed, "picture") + " failed, ";
    }
    const int folders = counts.foldersSkipped;
    return text + counted(counts.filesSkipped, "file") + " skipped" +
           (folders > 0 ? ", " + counted(folders, "folder") + " skipped" : "") +
           (settings.update ? update_summary(counts) : "") + "; index page " +
           AddPart(settings.tDstName, settings.tHtmlName);
}

}  // namespace

int run_gallery(CliOptions &options, bool showProgress, StopTarget &stopTarget) {
    GallerySettings &settings = options.settings;
    prepare_destination(settings);
    FileList list;
    initFileList(list);
    FileListSource source;
    if (settings.sgGallery == PictureSource::kGalleryFile) {
        source = gallery_file_source(options);
    } else {
        source = directory_source(settings.tSrcName);
        if (options.projectSelection) {
            source = select_by_position(source, *options.projectSelection);
        }
    }
    createFileList(list, settings, source);

    set_decode_pixel_limit(options.maxMegapixels * 1'000'000);
    GenerationState state;
    state.jobs = options.jobs;
    state.memoryBudget = options.memoryBudget;
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    ProgressBar bar(showProgress);
    state.onProgress = [&] {
        if (state.tIsWorking == 1) {
            bar.show(state.fileNr + 1, state.filesInRun);
        }
    };
    state.showMessage = [&](const WorkerMessage &message) {
        bar.message("tessarine-cli: " + message_line(message));
    };
    if (options.verbose) {
        state.noteSkipped = [&](const std::string &file, SkipReason why) {
            bar.message("tessarine-cli: skipped " + file + ": " + skip_reason_text(why));
        };
        state.noteKept = [&](const std::string &file) {
            bar.message("tessarine-cli: kept " + file + ": changed since the last run");
        };
    }
    stopTarget.state = &state;
    Generate(settings, list, state);
    // Ended before the state goes: a stop in between still finds the run.
    stopTarget.ended = true;
    stopTarget.state = nullptr;
    bar.finish();
    // A run that ended on an error made no gallery to sum up.
    if (!options.quiet && state.errorString == nullptr) {
        report_cli_message(closing_line(state.counts, settings));
    }
    if (state.errorString != nullptr) {
        report_cli_message(message_line(ending_message(state)));
        return kExitFailed;
    }
    if (state.tQuit == 1) {
        report_cli_message("interrupted; the gallery is incomplete");
        return kExitFailed;
    }
    // Each of them was named in a message as it happened; the gallery
    // lacks them, so the run did not do what it was asked.
    if (const int unwritten = state.counts.unwrittenOutputs; unwritten > 0) {
        report_cli_message(std::to_string(unwritten) + " file" + (unwritten == 1 ? "" : "s") +
                           " could not be written; the gallery is incomplete");
        return kExitFailed;
    }
    return kExitWritten;
}
