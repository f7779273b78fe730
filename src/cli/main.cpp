// tessarine-cli: writes a picture gallery from a folder, without a window.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_gallery.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_run.h"

namespace {

// The running generation's stop request, for the signal handler.
std::atomic<std::atomic<int> *> runningQuit{nullptr};

// SIGINT/SIGTERM: the first stops the run after the picture in hand (the
// pages are closed properly); a second one ends the program at once.
void request_stop(int signal) {
    std::atomic<int> *quit = runningQuit;
    if (quit == nullptr || quit->load() == 1) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    quit->store(1);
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
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CliOptions options;
    const CliParseResult parsed = parse_cli_options(arguments, options);
    if (!parsed.ok) {
        print_cli_message(stderr, parsed.error + " (see --help)");
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(cli_help_text().c_str(), stdout);
        return kExitWritten;
    }
    if (!options.listAlbumsPath.empty()) {
        return print_album_list(options.listAlbumsPath, stdout, stderr);
    }
    if (options.version) {
        std::printf("tessarine-cli %s\n", TESSARINE_VERSION);
        return kExitWritten;
    }
    keep_picture_buffers();
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    const bool progress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    return run_gallery(options, progress, runningQuit);
}
