// SPDX-License-Identifier: GPL-3.0-or-later
// Handing one row stream to several sinks: each is fed until it gives up.
#include "scale/row_fan_out.h"

// Passes a row stream to the sinks in the order given, with a live flag for each. start sets the
// flag from the sink's answer, put_rows and finish skip sinks whose flag is down, and any_live
// turns the flags into the producer's result. With no sinks, start returns false.
RowFanOut::RowFanOut(std::vector<RowSink *> sinks) {
    for (RowSink *sink : sinks) {
        if (sink != nullptr) {
            branches_.push_back({sink, false});
        }
    }
}

bool RowFanOut::start(int width, int height, int channels) {
    for (Branch &branch : branches_) {
        branch.live = branch.sink->start(width, height, channels);
    }
    return any_live();
}

bool RowFanOut::put_rows(const uint8_t *rows, size_t stride, int count) {
    for (Branch &branch : branches_) {
        if (branch.live) {
            branch.live = branch.sink->put_rows(rows, stride, count);
        }
    }
    return any_live();
}

bool RowFanOut::finish() {
    for (Branch &branch : branches_) {
        if (branch.live) {
            branch.live = branch.sink->finish();
        }
    }
    // Read before the flags are cleared, since any_live is false afterwards.
    const bool finished = any_live();
    for (Branch &branch : branches_) {
        branch.live = false;
    }
    return finished;
}

void RowFanOut::abort() {
    for (Branch &branch : branches_) {
        // Sinks that gave up or already finished are told too, whatever their flag.
        branch.sink->abort();
        branch.live = false;
    }
}

int RowFanOut::preferred_rows() const {
    // Before start no flag is up, so the answer is 1.
    int rows = 1;
    for (const Branch &branch : branches_) {
        if (branch.live && branch.sink->preferred_rows() > rows) {
            rows = branch.sink->preferred_rows();
        }
    }
    return rows;
}

bool RowFanOut::any_live() const {
    for (const Branch &branch : branches_) {
        if (branch.live) {
            return true;
        }
    }
    return false;
}
