// SPDX-License-Identifier: GPL-3.0-or-later
// The state a run shares with its caller while it goes on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "gallery/plan/skip_reason.h"
#include "gallery/run/run_counts.h"
#include "gallery/worker_message.h"

// Values the worker and the window (or CLI) share while a run goes on.
// The caller prepares settings, list and `pages` before the start and
// leaves them alone until tIsWorking is 0 again.
struct GenerationState {
    std::atomic<int> tIsWorking{0};
    std::atomic<int> tQuit{0};
    std::atomic<int> fileNr{0};
    // The pictures of the whole run, which fileNr counts up to: the list's,
    // and with sub-folders those of every album. Set by Generate at its
    // start.
    std::atomic<int> filesInRun{0};
    int pages = 1;
    // Threads that make the pictures (decode, thumbnail, picture file);
    // 0 = one per core. Pages, progress and messages stay in list order on
    // the worker's own thread, and the gallery is the same for every count.
    int jobs = 1;
    // The memory the pictures in flight may hold together, in bytes, by the
    // estimate of each picture's header; 0 = default_memory_budget(). It
    // only decides when a picture starts: the gallery stays the same.
    uint64_t memoryBudget = 0;
    // Set (after tQuit) to stop the pictures in flight inside their decode:
    // they leave no file and count like pictures that do not decode. Safe
    // to set from a signal handler.
    std::atomic<bool> cancelPictures{false};
    // An entry of localeptr, or nullptr: why the worker ended.
    std::atomic<const char *> errorString{nullptr};
    // The file and the reason behind errorString, where it has them (an
    // index page that cannot be created, a source folder that cannot be
    // opened); else empty. Written before errorString, so a caller that has
    // seen errorString set reads them whole.
    std::string errorFile;
    std::string errorReason;
    // The run's result, the one count of what it made. Generate sets it to
    // its start values first; read it once tIsWorking is 0 again.
    RunCounts counts;
    // Called for every skipped entry in list order, with its source path
    // and why it got no picture, and for every skipped folder. May be
    // empty.
    std::function<void(const std::string &source, SkipReason why)> noteSkipped;
    // Called, with settings.update, for every file of the earlier run that
    // the update kept because it changed since, with its path. May be
    // empty.
    std::function<void(const std::string &file)> noteKept;
    // Taken by the caller's threads only, never by the worker (what the
    // worker writes while it runs is atomic): the window's bridge holds it while it turns
    // a stop into tQuit, and a second stop into cancelPictures, and the
    // progress hook while it reads fileNr, so that one stop decision is made
    // at a time whichever thread asks. A signal handler must not take it:
    // the CLI's stop handler sets the atomics alone.
    std::mutex lock;
    // Called by the worker, on its own thread, after every picture and once
    // at its end: the window's bridge turns it into a queued signal, the CLI
    // draws its progress bar. May be empty.
    std::function<void()> onProgress;
    // Shows a message and returns once the user has confirmed it; the
    // worker waits meanwhile. May be empty (the message is dropped).
    std::function<void(const WorkerMessage &)> showMessage;
};

// The message of the worker's end: errorString with errorFile and
// errorReason; its text is empty when errorString is not set.
WorkerMessage ending_message(const GenerationState &state);

// Number of index pages for `files` pictures at columns x rows per page:
// rounded up, at least 1. Counts below 1 are taken as 1.
int compute_pages(int files, int columns, int rows);

// The longest path the worker builds; a picture whose paths are longer is
// skipped like one that does not decode.
inline constexpr size_t kMaxWorkerPath = 999;
