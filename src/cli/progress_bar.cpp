// SPDX-License-Identifier: GPL-3.0-or-later
// Progress bar drawing with carriage returns.
#include "cli/progress_bar.h"

#include <algorithm>

#include "cli/cli_output.h"
#include "file/report.h"

// Draws the run's progress as one line that is rewritten in place, with messages kept on lines of
// their own. The path runs from show() through progress_line() to the stream; drawn_ records that
// the cursor still stands on a bar, so message() and finish() know whether that line must be ended
// first.
std::string progress_line(int done, int total) {
    constexpr int kWidth = 30;
    // Multiplying as long long keeps large counts from overflowing int.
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
    std::string line(1, '\r');
    line.append(progress_line(done, total)).append("\033[K");
    report_stderr(line);
    drawn_ = true;
}

void ProgressBar::message(const std::string &text) {
    // The bar's line ended and the message in one write: a line of another
    // thread never lands between them.
    std::string lines = drawn_ ? "\n" : "";
    lines.append(inert_line(text));
    report_stderr(lines);
    drawn_ = false;
}

void ProgressBar::finish() {
    if (drawn_) {
        report_stderr("\n");
        drawn_ = false;
    }
}
