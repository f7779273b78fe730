// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's ending message and the index page count of a run.
#include "gallery/run/generation_state.h"

#include <algorithm>

WorkerMessage ending_message(const GenerationState &state) {
    WorkerMessage message;
    if (const char *text = state.errorString) {
        message.text = text;
        message.file = state.errorFile;
        message.reason = state.errorReason;
    }
    return message;
}

int compute_pages(int files, int columns, int rows) {
    const long long perPage =
        static_cast<long long>(std::max(1, columns)) * static_cast<long long>(std::max(1, rows));
    const long long count = std::max(0, files);
    return static_cast<int>(std::max(1LL, (count + perPage - 1) / perPage));
}
