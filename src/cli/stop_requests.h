// SPDX-License-Identifier: GPL-3.0-or-later
// What a stop signal (one of kStopSignals: SIGINT, SIGTERM, SIGHUP and the
// others whose default would end the process at once) asks of
// tessarine-cli.
#pragma once

#include <atomic>

struct GenerationState;

// Where the signal handler finds the run: `state` while the worker runs,
// `ended` from the moment it has returned.
struct StopTarget {
    std::atomic<GenerationState *> state{nullptr};
    std::atomic<bool> ended{false};
    std::atomic<int> stops{0};  // stop signals taken so far
};

enum class StopAction {
    kFinishPicturesInHand,  // the run ends after the pictures in hand
    kCancelPictures,        // the pictures in flight are cancelled too
    kNothing,               // the run has ended: the program ends on its own
    kEndAtOnce,             // the program ends by the signal
};

// Counts one more stop signal into `target`, asks the run for what it
// means and says what is left for the handler to do. The first stop ends
// the run after the pictures in hand, the second cancels them in flight; a
// third one, or one before the run starts, ends the program at once, the
// last resort when something waits where no decode sees the stop. A stop
// that comes after the run has ended, while the program closes its
// gallery and sums up, needs nothing: the program ends in moments with
// the status the run earned. Async-signal-safe.
StopAction take_stop(StopTarget &target);
