// SPDX-License-Identifier: GPL-3.0-or-later
// A message of the generation worker for the user: the interface text, the
// file it is about and why.
#pragma once

#include <string>

#include "gallery/interface_texts.h"

// One message the worker shows while it goes on.
struct WorkerMessage {
    const char *text = "";  // an entry of localeptr (or a loader's own
                            // fixed text), shown as it stands; "" when
                            // the file and reason say it all
    std::string file;       // the file, relative to the destination when in
                            // it; empty when the message names none
    std::string reason;     // the system's or a library's word on why;
                            // empty when nothing says more than the text
};

// The message as one text: the interface text first, unchanged, then
// `separator`, the file and ": " with the reason, e.g. "Cannot write
// desantion file! pic/x.jpg: No space left on device". A missing text,
// file or reason leaves out its part (and the separator with the text).
std::string message_line(const WorkerMessage &message, const char *separator = " ");

// The message with interface text `text` about `file`, with `reason`.
WorkerMessage worker_message(Text text, std::string file, std::string reason);

// A message with no interface text: `file` and `reason` say it all.
WorkerMessage worker_message(std::string file, std::string reason);

// `path` relative to `destination` when it lies inside it (a path that
// starts with the destination joined with "/"); else `path` unchanged.
std::string path_in_destination(const std::string &path, const std::string &destination);
