// SPDX-License-Identifier: GPL-3.0-or-later
// One gallery run of tessarine-cli: the picture list, the worker, the exit.
#pragma once

#include "cli/cli_options.h"
#include "cli/stop_requests.h"
#include "gallery/plan/file_list.h"
#include "gallery/run/generate.h"

// Exit statuses of tessarine-cli.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Every plain file of `source` in the listing order, with its comment.
FileListSource directory_source(const std::string &source);

// Creates DESTINATION (with its parents) when it is missing, its name is
// one the worker accepts and the source directory (unless the source is a
// gallery file) is there. Failures are left for the worker to report.
void prepare_destination(const GallerySettings &settings);

// Runs the generation of `options` with progress (when `showProgress`) and
// messages on stderr. While the worker runs, `stopTarget` points at its
// state, so that a signal handler can stop the run between two pictures
// (tQuit) or cancel the pictures in flight (cancelPictures); once it has
// returned, `stopTarget` says the run ended. Returns the exit status:
// kExitFailed when the worker ended on an error, was interrupted, or could
// not write a file of the gallery.
int run_gallery(CliOptions &options, bool showProgress, StopTarget &stopTarget);
