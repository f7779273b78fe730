// The CLI's generation run: building the list, progress and messages.
#include "cli/cli_run.h"

#include <cstdio>
#include <filesystem>

#include "cli/cli_gallery.h"
#include "cli/cli_output.h"
#include "cli/cli_project.h"
#include "cli/progress_bar.h"
#include "file/directory_scan.h"
#include "gallery/generate.h"

FileListSource directory_source(const std::string &source) {
    FileListSource list;
    for (DirectoryEntry &entry : list_plain_files(source, true)) {
        list.selected.push_back({std::move(entry.name), std::move(entry.comment)});
    }
    return list;
}

void prepare_destination(const std::string &destination) {
    if (destination.size() < 2) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(destination, error);
}

int run_gallery(CliOptions &options, bool showProgress,
                std::atomic<GenerationState *> &stopTarget) {
    GallerySettings &settings = options.settings;
    prepare_destination(settings.tDstName);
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
    ProgressBar bar(stderr, showProgress);
    state.onProgress = [&] {
        if (state.tIsWorking == 1) {
            bar.show(state.fileNr + 1, list.filesInDir);
        }
    };
    state.showMessage = [&](const WorkerMessage &message) {
        bar.message("tessarine-cli: " + message_line(message));
    };
    stopTarget = &state;
    Generate(settings, list, state);
    stopTarget = nullptr;
    bar.finish();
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
    if (const int unwritten = state.unwrittenOutputs; unwritten > 0) {
        report_cli_message(std::to_string(unwritten) + " file" + (unwritten == 1 ? "" : "s") +
                           " could not be written; the gallery is incomplete");
        return kExitFailed;
    }
    return kExitWritten;
}
