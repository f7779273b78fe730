// SPDX-License-Identifier: GPL-3.0-or-later
// The run's failure, messages and progress, handed to its caller.
#include "gallery/run/run_report.h"

#include <utility>

#include "file/report.h"

// errorString is what failed() tests, so setting it marks the run as failed. A later call replaces
// the earlier failure.
void RunReport::fail(Text message, const std::string &file, std::string reason) {
    state_.errorFile = path_in_destination(file, destination_);
    state_.errorReason = std::move(reason);
    state_.errorString = interface_text(message);
}

void RunReport::fail_on_page(const IndexPageWriter &pages) {
    fail(Text::kCannotCreateFile, pages.failure().file, pages.failure().reason);
}

// The message is taken by value, so shortening its file name leaves the caller's copy alone.
// Without a callback it is dropped.
void RunReport::show(WorkerMessage message) const {
    message.file = path_in_destination(message.file, destination_);
    if (state_.showMessage) {
        state_.showMessage(message);
    }
}

void RunReport::signal() const {
    if (state_.onProgress) {
        state_.onProgress();
    }
}
