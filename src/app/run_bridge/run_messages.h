// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's messages of one run: which are shown, which only counted or
// kept for the list at the run's end.
#pragma once

#include <string>
#include <vector>

#include "gallery/worker_message.h"

// What becomes of one message while a run goes on.
enum class MessageFate {
    Show,     // a box shows it now and the worker waits
    Counted,  // the same as the message before it: only counted
    Kept,     // boxes are off for this run: kept for the end list
};

// One message of the run with the number of times it came in a row.
struct RunMessage {
    // The message's parts, copied: a catalog may be reloaded meanwhile.
    std::string text, file, reason;
    int times = 1;
    bool shown = false;  // a box showed it

    // The message again; valid while this entry is.
    WorkerMessage message() const { return {text.c_str(), file, reason}; }
};

class RunMessages {
  public:
    // Forgets the previous run: boxes are on again.
    void clear();

    // Records `message` and says what to do with it. A message equal to
    // the one before it (text, file and reason) is counted, never shown.
    MessageFate take(const WorkerMessage &message);

    // No more boxes for this run ("Don't show again", an abort or a quit):
    // later messages are kept for the end list.
    void stopShowing() { showing_ = false; }

    // True when some message of the run got no box of its own: the run's
    // end should list them.
    bool anyUnshown() const { return unshown_ > 0; }

    // Every message of the run in order, repeats merged into one entry.
    const std::vector<RunMessage> &entries() const { return entries_; }

    // The number of messages of the run, repeats included.
    int total() const { return total_; }

  private:
    std::vector<RunMessage> entries_;
    bool showing_ = true;
    int unshown_ = 0;
    int total_ = 0;
};
