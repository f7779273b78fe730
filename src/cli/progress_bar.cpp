// SPDX-License-Identifier: GPL-3.0-or-later
// Progress bar drawing with carriage returns.
#include "cli/progress_bar.h"

#include <algorithm>

#include "cli/cli_output.h"

std::string progress_line(int done, int total) {
    constexpr int kWidth = 30;
    const int percent =
        total <= 0 ? 100 : static_cast<int>(std::clamp(100LL * done / total, 0LL, 100LL));
    const int filled = percent * kWidth / 100;
    std::string line(1, '[');
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(kWidth - filled), '.');
    line += "] " + std::to_string(done) + " / " + std::to_string(total) + "  " +
            std::to_string(percent) + "%";
    return line;
}

void ProgressBar::show(int done, int total) {
    if (!enabled_) {
        return;
    }
    std::fprintf(stream_, "\r%s\033[K", progress_line(done, total).c_str());
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressBar::message(const std::string &text) {
    if (drawn_) {
        std::fputc('\n', stream_);
        drawn_ = false;
    }
    print_inert_line(stream_, text);
    std::fflush(stream_);
}

void ProgressBar::finish() {
    if (drawn_) {
        std::fputc('\n', stream_);
        drawn_ = false;
    }
}
