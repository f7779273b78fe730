// SPDX-License-Identifier: GPL-3.0-or-later
// The meaning of each stop signal, by how far the run has got: before it,
// while the worker runs, and after it has returned.
#include <gtest/gtest.h>

#include <vector>

#include "cli/stop_requests.h"
#include "gallery/run/generate.h"

namespace {

// Feeds sequences of stop signals to take_stop and compares the actions it returns with the
// expected ones. Phase says where in the run a signal lands, and the loop turns it into the two
// fields of StopTarget before the call. Target and state live for a whole case, because the answer
// depends on how many stops came earlier. The flags left in GenerationState are checked last.
enum class Phase { kBefore, kDuring, kAfter };

TEST(StopRequests, EachStopDoesWhatItsPlaceInTheRunAsks) {
    using enum StopAction;
    const struct {
        const char *why;
        std::vector<Phase> signals;
        std::vector<StopAction> expected;
    } cases[] = {
        {"before the run: nothing to stop, the program ends", {Phase::kBefore}, {kEndAtOnce}},
        {"during the run: finish, cancel, then end at once",
         {Phase::kDuring, Phase::kDuring, Phase::kDuring},
         {kFinishPicturesInHand, kCancelPictures, kEndAtOnce}},
        {"after the run: the program is ending on its own, until the third",
         {Phase::kAfter, Phase::kAfter, Phase::kAfter},
         {kNothing, kNothing, kEndAtOnce}},
        {"a second stop that comes as the run ends is no kill",
         {Phase::kDuring, Phase::kAfter},
         {kFinishPicturesInHand, kNothing}},
        {"stops during and after the run count together",
         {Phase::kDuring, Phase::kDuring, Phase::kAfter},
         {kFinishPicturesInHand, kCancelPictures, kEndAtOnce}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        StopTarget target;
        GenerationState state;
        std::vector<StopAction> actions;
        for (const Phase phase : c.signals) {
            // Before the run there is neither a state nor an end, during it a state, after it only
            // the ended mark.
            target.state = phase == Phase::kDuring ? &state : nullptr;
            target.ended = phase == Phase::kAfter;
            actions.push_back(take_stop(target));
        }
        EXPECT_EQ(actions, c.expected);
        const bool stopped = c.signals.front() == Phase::kDuring;
        // The flag stays 1 however many stops follow the first.
        EXPECT_EQ(state.tQuit.load(), stopped ? 1 : 0);
        // Cancelling takes a second stop while the run still has its state: during then after
        // leaves it unset. The size test keeps signals[1] from being read in a case of one signal.
        EXPECT_EQ(state.cancelPictures.load(),
                  stopped && c.signals.size() > 1 && c.signals[1] == Phase::kDuring);
    }
}

}  // namespace
