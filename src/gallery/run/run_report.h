// SPDX-License-Identifier: GPL-3.0-or-later
// What a run tells its caller while it goes on: the failure it ends on,
// the messages it shows and its progress.
#pragma once

#include <string>

#include "gallery/interface_texts.h"
#include "gallery/run/generation_state.h"
#include "gallery/run/index_page_writer.h"
#include "gallery/worker_message.h"

// The run's voice towards the caller's GenerationState, with files named
// relative to the run's destination.
class RunReport {
  public:
    RunReport(GenerationState &state, const std::string &destination)
        : state_(state), destination_(destination) {}

    // Ends the run on `message`, about `file` (named relative to the
    // destination) for `reason` where they are known.
    void fail(Text message, const std::string &file = {}, std::string reason = {});
    // Ends the run on the index page of `pages` that could not be created.
    void fail_on_page(const IndexPageWriter &pages);
    // Whether the run has failed so far.
    bool failed() const { return state_.errorString != nullptr; }
    // Shows `message` with its file named relative to the destination.
    void show(WorkerMessage message) const;
    // Tells the caller that the progress moved.
    void signal() const;
    // What the run made, counted for the caller.
    RunCounts &counts() const { return state_.counts; }

  private:
    GenerationState &state_;
    const std::string &destination_;
};
