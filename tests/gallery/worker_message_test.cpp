// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's message lines: the text first, then what the message has of
// the file and the reason; files named from inside the destination.
#include "gallery/worker_message.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkerMessage, LineHasTheTextThenTheFileAndTheReasonItHas) {
    struct Case {
        WorkerMessage message;
        const char *separator;
        const char *line;
    };
    const Case cases[] = {
        {{"Cannot write desantion file!", "pic/x.jpg", "No space left on device"},
         " ",
         "Cannot write desantion file! pic/x.jpg: No space left on device"},
        {{"Cannot write desantion file!", "pic/x.jpg", "No space left on device"},
         "\n",
         "Cannot write desantion file!\npic/x.jpg: No space left on device"},
        {{"Cannot find source file!", "src/x.jpg", ""}, " ", "Cannot find source file! src/x.jpg"},
        {{"Cannot allocate memory!", "", "out of memory"},
         " ",
         "Cannot allocate memory! out of memory"},
        {{"There is no name in preview dir!", "", ""}, " ", "There is no name in preview dir!"},
        // Without a text the line starts with the file, not the separator.
        {{nullptr, "x", "why"}, " ", "x: why"},
        {{"", "src/big.jpg", "too large to decode"}, "\n", "src/big.jpg: too large to decode"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(message_line(c.message, c.separator), c.line);
    }
}

TEST(WorkerMessage, FilesInsideTheDestinationAreNamedFromIt) {
    struct Case {
        const char *path;
        const char *destination;
        const char *shown;
    };
    const Case cases[] = {
        {"/out/pic/x.jpg", "/out", "pic/x.jpg"},
        {"/out/pic/x.jpg", "/out/", "pic/x.jpg"},
        {"Work:pic/x.jpg", "Work:", "pic/x.jpg"},
        {"./index.html", ".", "index.html"},
        // Not inside: a sibling that starts alike, the destination itself,
        // a source elsewhere, no destination at all.
        {"/output/x.jpg", "/out", "/output/x.jpg"},
        {"/out", "/out", "/out"},
        {"/src/x.jpg", "/out", "/src/x.jpg"},
        {"pic/x.jpg", "", "pic/x.jpg"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(path_in_destination(c.path, c.destination), c.shown)
            << c.path << " in " << c.destination;
    }
}

}  // namespace
