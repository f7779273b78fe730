// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli: writes a picture gallery from a folder, without a window.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/cli_gallery.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_run.h"
#include "cli/stop_requests.h"
#include "file/licence_notice.h"
#include "file/open_files_limit.h"
#include "file/report.h"
#include "file/stop_signals.h"
#include "gallery/run/generate.h"
#include "pixels/decode_limits.h"

namespace {

// The running generation, for the signal handler.
StopTarget stopTarget;

void request_stop(int signal) {
    if (take_stop(stopTarget) == StopAction::kEndAtOnce) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

void install_stop_handlers() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

// Every picture takes a decode buffer of tens of megabytes. Left to
// themselves the allocator maps each one fresh and unmaps it again, so the
// kernel zeroes its pages and stops every thread to unmap them: with all
// cores busy that is a sixth of a run. Taken from the heap instead, each
// thread reuses its buffers; the process ends after one run anyway.
void keep_picture_buffers() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace

int main(int argc, char **argv) {
    // A reader that went away is a write error of its own, not the end of
    // the program in the middle of a file.
    ::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliOptions options;
    const CliParseResult parsed = parse_cli_options(arguments, options);
    if (!parsed.ok) {
        report_cli_message(parsed.error + " (see --help)");
        return kExitUsage;
    }
    // libjpeg's limit inside other libraries, for this run's cap, before
    // any thread starts.
    set_decode_pixel_limit(options.maxMegapixels * 1'000'000);
    limit_library_memory();
    if (options.help) {
        report_stdout(cli_help_text());
        return kExitWritten;
    }
    if (!options.listAlbumsPath.empty()) {
        return print_album_list(options.listAlbumsPath);
    }
    if (options.version) {
        report_stdout(licence_notice("tessarine-cli"));
        return kExitWritten;
    }
    keep_picture_buffers();
    raise_open_files_limit();
    install_stop_handlers();
    const bool progress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    return run_gallery(options, progress, stopTarget);
}
