// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's messages: built from an interface text, shown as one line.
#include "gallery/worker_message.h"

#include <utility>

#include "file/path_join.h"
#include "gallery/interface_texts.h"

std::string message_line(const WorkerMessage &message, const char *separator) {
    // A null text counts as empty, because building a std::string from a null pointer is
    // undefined.
    std::string line = message.text != nullptr ? message.text : "";
    if (message.file.empty() && message.reason.empty()) {
        return line;
    }
    if (!line.empty()) {
        line += separator;
    }
    line += message.file;
    if (!message.reason.empty()) {
        // The colon only parts a file from its reason; without a file, the reason comes right
        // after the separator.
        line += message.file.empty() ? "" : ": ";
        line += message.reason;
    }
    return line;
}

WorkerMessage worker_message(Text text, std::string file, std::string reason) {
    WorkerMessage message = worker_message(std::move(file), std::move(reason));
    message.text = interface_text(text);
    return message;
}

WorkerMessage worker_message(std::string file, std::string reason) {
    WorkerMessage message;
    message.file = std::move(file);
    message.reason = std::move(reason);
    return message;
}

std::string path_in_destination(const std::string &path, const std::string &destination) {
    const std::string prefix = AddPart(destination, "");
    // The match is purely textual, so "./out/a.jpg" is not found inside "out". A path equal to the
    // prefix is also returned whole, which keeps a non-empty path from being shortened to an empty
    // one that message_line would leave out.
    if (destination.empty() || prefix.empty() || path.size() <= prefix.size() ||
        path.compare(0, prefix.size(), prefix) != 0) {
        return path;
    }
    return path.substr(prefix.size());
}
