// SPDX-License-Identifier: GPL-3.0-or-later
// The run's message log: repeats merged, boxes switched off on request.
#include "app/run_bridge/run_messages.h"

namespace {

// Sorts each worker message into shown, counted or kept, comparing it only with the last entry.
// With boxes on, A, A, B, A gives three entries, the first with times 2, a total of 4 and one
// unshown.
bool same_message(const RunMessage &entry, const WorkerMessage &message) {
    const char *text = message.text != nullptr ? message.text : "";
    return entry.text == text && entry.file == message.file && entry.reason == message.reason;
}

}  // namespace

void RunMessages::clear() {
    entries_.clear();
    showing_ = true;
    unshown_ = 0;
    total_ = 0;
}

MessageFate RunMessages::take(const WorkerMessage &message) {
    ++total_;
    if (!entries_.empty() && same_message(entries_.back(), message)) {
        ++entries_.back().times;
        ++unshown_;
        return MessageFate::Counted;
    }
    RunMessage entry;
    entry.text = message.text != nullptr ? message.text : "";
    entry.file = message.file;
    entry.reason = message.reason;
    // Copies the switch as it stands now, so a later stopShowing leaves earlier entries marked as
    // shown.
    entry.shown = showing_;
    entries_.push_back(std::move(entry));
    if (!showing_) {
        ++unshown_;
        return MessageFate::Kept;
    }
    return MessageFate::Show;
}
