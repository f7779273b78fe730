// SPDX-License-Identifier: GPL-3.0-or-later
// The generation worker: checks, sub-directories, the picture loop and the
// index pages, ending with the same sequence on every path.
#include "gallery/run/generate.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "file/report.h"
#include "gallery/interface_texts.h"
#include "gallery/run/album_run.h"
#include "gallery/run/index_page_writer.h"
#include "gallery/run/memory_rollback.h"
#include "gallery/run/page_links.h"
#include "gallery/run/run_checks.h"
#include "gallery/run/run_folders.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "gallery/run/run_update.h"
#include "gallery/run/shared_files.h"
#include "gallery/run/sub_albums.h"
#include "gallery/work/memory_budget.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/picture_refusal.h"
#include "styles/style.h"

namespace {

// One run of the worker over the pictures of the list: the top sequence
// and the picture loop, over the parts that hold the rest.
class GenerationRun {
  public:
    GenerationRun(const GallerySettings &settings, FileList &list, GenerationState &state,
                  const PicturePipeline &pipeline, AlbumPlace place = {})
        : settings_(settings),
          list_(list),
          state_(state),
          pipeline_(pipeline),
          style_(page_style(settings.pageStyle)),
          report_(state, settings.tDstName),
          plan_(settings, list, pipeline),
          links_(settings, plan_, folders_, report_),
          albums_(settings, state, report_, style_, std::move(place)) {}

    void run();
    // What the run made, for its parent album's cell.
    const AlbumSummary &summary() const { return albums_.summary(); }

  private:
    bool open_outputs();
    bool run_albums();
    [[gnu::noinline]] void write_gallery();
    RunRollback rollback() { return RunRollback{plan_, folders_, links_, report_}; }
    PictureOutcome make_picture(int index) const;
    uint64_t estimate_cost(int index);
    PoolBudget pool_budget();
    void report_refusal(int index);
    void note_skipped(int index, SkipReason why);
    bool commit(int index, PictureOutcome &outcome, IndexPageWriter &pages);
    bool write_picture_pages(int index, PictureOutcome &outcome, IndexPageWriter &pages);

    const GallerySettings &settings_;
    FileList &list_;
    GenerationState &state_;
    const PicturePipeline &pipeline_;
    // The run's page style, asked for everything that differs between
    // styles.
    const GalleryStyle &style_;
    RunReport report_;
    RunPlan plan_;
    // Each picture's cost, set by the pool just before the picture starts.
    std::vector<PictureCost> costs_;
    // The destination, open and locked for the run, and the two output
    // folders reached from it; the update record journals what is put in
    // place in them, so it goes before them.
    RunFolders folders_;
    RunUpdate update_;
    PageLinks links_;
    SubAlbums albums_;
    int filesBefore_ = 0;
};

void GenerationRun::run() {
    if (const std::optional<std::string> reason = neither_folder_opens(settings_)) {
        report_.fail(Text::kCouldNotLock, settings_.tSrcName.empty() ? "." : settings_.tSrcName,
                     *reason);
        return;
    }
    if (const std::optional<Text> message = refused_names(settings_)) {
        report_.fail(*message);
        deleteFileList(list_);
        return;
    }
    const DirectoryLock sourceLock(settings_.tSrcName);
    if (!sourceLock.held()) {
        report_.fail(Text::kCouldNotLock, settings_.tSrcName, sourceLock.reason());
        return;
    }
    if (!plan_.prepare(state_.pages, albums_.place(), style_)) {
        // An index page would have to be a folder: it cannot be created.
        report_.fail(Text::kCannotCreateFile);
        return;
    }
    costs_.assign(static_cast<size_t>(plan_.count()), PictureCost{});
    if (!open_outputs()) {
        return;
    }
    update_.plan(plan_, folders_);
    write_shared_files(style_, settings_, plan_, folders_.destination, report_);
    if (!run_albums()) {
        return;
    }
    write_gallery();
}

// Opens and locks the destination, reads the update record before
// anything is written, then makes and opens the picture and thumbnail
// folders, removing what a killed run left in all three. False (with the
// failure stored) when the run cannot go on.
bool GenerationRun::open_outputs() {
    if (!folders_.open(settings_, plan_.outputs(), report_)) {
        return false;
    }
    update_.start(settings_, folders_.destination, report_);
    folders_.reach_outputs(settings_, report_);
    return !report_.failed();
}

// The sub-albums, each a run of its own below this one.
bool GenerationRun::run_albums() {
    return albums_.run_all(
        plan_.album_folders(), folders_.destination,
        [this](const GallerySettings &settings, FileList &list, AlbumPlace place) {
            // On the heap: a tree of albums is as deep as
            // its folders.
            const auto run = std::make_unique<GenerationRun>(settings, list, state_, pipeline_,
                                                             std::move(place));
            run->run();
            return run->summary();
        });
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
    const auto task = plan_.task(index, folders_, skipped.skipped);
    if (!task) {
        return skipped;
    }
    PictureOutcome outcome;
    if (update_.reused(index)) {
        outcome = update_.reused_outcome(index);
    } else {
        const DecodeCancelScope cancelScope(&state_.cancelPictures);
        outcome = make_picture_files(*task, settings_, pipeline_);
        if (state_.cancelPictures) {
            if (outcome.written) {
                folders_.take_back(plan_.planned(index), false);
            }
            return PictureOutcome();
        }
    }
    links_.write_own_page(index, outcome);
    return outcome;
}

// Picture `index`'s cost for the budget, kept for its work and its commit.
uint64_t GenerationRun::estimate_cost(int index) {
    if (plan_.planned(index).name.empty() || update_.reused(index)) {
        return 0;
    }
    PictureCost &cost = costs_[static_cast<size_t>(index)];
    const char *path = plan_.source(index).c_str();
    cost = pipeline_.estimateCost(path, [this](uint64_t width, uint64_t height) {
        return band_output_bytes(settings_, width, height);
    });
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
    message.file = plan_.source(index);
    message.reason = refusal_text(costs_[static_cast<size_t>(index)], decode_pixel_limit());
    report_debug("Generate: %s: %s\n", message.file.c_str(), message.reason.c_str());
    report_.show(std::move(message));
}

// Counts a skipped entry and says why to whoever listens, in list order.
void GenerationRun::note_skipped(int index, SkipReason why) {
    ++state_.counts.filesSkipped;
    if (state_.noteSkipped) {
        state_.noteSkipped(plan_.source(index), why);
    }
}

// Everything after a picture's files, in list order: its page and cell,
// the progress signal, fileNr and the row and page breaks. False when the
// next index page cannot be created.
bool GenerationRun::commit(int index, PictureOutcome &outcome, IndexPageWriter &pages) {
    list_.database[static_cast<size_t>(index)].name = plan_.planned(index).name;
    if (costs_[static_cast<size_t>(index)].refused) {
        report_refusal(index);
    }
    const bool shown = write_picture_pages(index, outcome, pages);
    if (!update_.reused(index) && outcome.written) {
        ++state_.counts.picturesMade;
    }
    update_.note_outcome(index, outcome);
    if (shown) {
        albums_.note_cover(plan_, index, outcome);
    }
    if (!outcome.written) {
        note_skipped(index, outcome.skipped);
    } else if (shown && outcome.unwritten == 0) {
        ++state_.counts.picturesWritten;
    } else {
        ++state_.counts.picturesFailed;
    }
    report_.signal();
    state_.fileNr = filesBefore_ + index + 1;
    return pages.count_picture(index + 1 < plan_.count());
}

// Shows the messages of entry `index`'s work and, when it was made, takes
// its page into the links and its cell into the index page. An entry
// without a page gets no cell either, and its files are taken back: no
// link of the gallery leads to a page that is not there. True when the
// entry has its cell.
bool GenerationRun::write_picture_pages(int index, PictureOutcome &outcome,
                                        IndexPageWriter &pages) {
    for (const WorkerMessage &message : outcome.messages) {
        report_.show(message);
    }
    state_.counts.unwrittenOutputs += outcome.unwritten;
    if (!outcome.written) {
        return false;
    }
    if (!links_.adopt(index, outcome.page)) {
        ++outcome.unwritten;
        ++state_.counts.unwrittenOutputs;
        folders_.take_back(plan_.planned(index), false);
        return false;
    }
    const FileEntry &entry = plan_.entry(index);
    IndexCell cell;
    cell.name = entry.name;
    cell.comment = entry.comment;
    cell.listedName = plan_.listed_name(index);
    cell.thumbnailName = plan_.planned(index).thumbnailName;
    cell.thumbnail2xName = style_.thumbnail_2x_name(plan_.extra_names(index), outcome.shown);
    cell.thumbnailWidth = outcome.shown.thumbnail.width;
    cell.thumbnailHeight = outcome.shown.thumbnail.height;
    pages.add_cell(cell);
    return true;
}

// The index pages and the pictures, once the sub-albums are done. A frame
// of its own: its writers and pool are no part of the frames that stand
// for every level of albums while the deeper ones run.
void GenerationRun::write_gallery() {
    const int count = plan_.count();
    const AlbumPlace &place = albums_.place();
    const std::unique_ptr<IndexPageLayout> layout =
        style_.index_layout(settings_, plan_.shared(), plan_.pages());
    IndexPageWriter pages(
        settings_, *layout, plan_.pages(),
        [this](const std::string &path) { return plan_.may_replace(path, -1); },
        folders_.destination,
        [this](const std::string &path) {
            report_.show(worker_message(path, kReplacedLinkReason));
        });
    pages.link_up(place.upLink);
    if (!pages.open_first()) {
        report_.fail_on_page(pages);
        return;
    }
    if (!albums_.write_cells(pages, count > 0)) {
        report_.fail_on_page(pages);
        return;
    }
    filesBefore_ = place.filesDone != nullptr ? *place.filesDone : 0;
    state_.fileNr = filesBefore_;
    // A picture starts only while no abort is asked for; the ones started
    // are all finished and written in order before the page gets its end.
    const int threads = plan_.picture_threads(state_.jobs, update_.reused_count());
    // An update's pictures that need no work cost nothing and hold no
    // memory: they do not count in the window, so that the ones to be made,
    // spread over the list, are made side by side.
    const int window = 2 * threads + update_.reused_count();
    PicturePool pool(
        threads, count, window, [this] { return state_.tQuit != 1 && !state_.cancelPictures; },
        [this](int index) { return make_picture(index); }, pool_budget());
    int index = 0;
    bool committing = false;
    std::optional<PictureOutcome> outcome;
    try {
        for (; index < count; ++index) {
            committing = false;
            outcome = pool.take(index);
            if (!outcome) {
                break;
            }
            committing = true;
            if (!commit(index, *outcome, pages)) {
                report_.fail_on_page(pages);
                links_.settle(std::nullopt);
                rollback().take_back_uncommitted(pool, index + 1);
                return;
            }
        }
    } catch (const std::bad_alloc &) {
        rollback().end_on_memory_error(pool, index, committing ? &outcome->page : nullptr, pages);
        return;
    }
    if (place.filesDone != nullptr) {
        *place.filesDone += count;
    }
    // The entries never tried after an abort are linked as if they had
    // pages, so an aborted gallery keeps the links it always had.
    links_.settle(plan_.neighbour(index));
    // A last page the disk cut short is no written gallery: said as for a
    // page that could not be created.
    if (!pages.finish()) {
        report_.fail_on_page(pages);
    }
    update_.finish(settings_, plan_, folders_, state_);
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
    Generate(settings, list, state, PicturePipeline{});
}
