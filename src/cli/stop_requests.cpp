// SPDX-License-Identifier: GPL-3.0-or-later
// What a stop signal asks of tessarine-cli.
#include "cli/stop_requests.h"

#include "gallery/run/generate.h"

// Turns repeated stop signals into rising steps through atomics shared with the run: tQuit first,
// then cancelPictures, and a stop that finds the latter set ends the program.
StopAction take_stop(StopTarget &target) {
    const int stops = target.stops.fetch_add(1) + 1;
    GenerationState *state = target.state.load();
    if (state != nullptr) {
        if (state->cancelPictures.load()) {
            return StopAction::kEndAtOnce;
        }
        if (state->tQuit.exchange(1) == 1) {
            state->cancelPictures.store(true);
            return StopAction::kCancelPictures;
        }
        return StopAction::kFinishPicturesInHand;
    }
    // Stops taken during the run count too: after two of them, the next one here is the third and
    // ends the program.
    if (target.ended.load() && stops < 3) {
        return StopAction::kNothing;
    }
    return StopAction::kEndAtOnce;
}
