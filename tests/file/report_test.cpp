// SPDX-License-Identifier: GPL-3.0-or-later
// The report module's capture: what the program writes out, from any
// thread, lands in the test's capture on the stream it was meant for.
#include "file/report.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(ReportCapture, KeepsEachStreamApartFromEveryThreadAndNests) {
    ReportCapture outer;
    report_stdout("out\n");
    report_stderr("err\n");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (int line = 0; line < 50; ++line) {
                report_stdout("worker line\n");
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::string expected = "out\n";
    for (int line = 0; line < 200; ++line) {
        expected += "worker line\n";
    }
    EXPECT_EQ(outer.take_stdout(), expected) << "no line lost or torn";
    EXPECT_EQ(outer.take_stderr(), "err\n");
    EXPECT_EQ(outer.take_stdout(), "") << "a take forgets what it gave";
    {
        ReportCapture inner;
        report_stderr("inner\n");
        EXPECT_EQ(inner.take_stderr(), "inner\n");
    }
    report_stderr("outer again\n");
    EXPECT_EQ(outer.take_stderr(), "outer again\n");
}

// A failure is only traced: the user's line is the caller's, made from the
// value it was handed back.
TEST(ReportFailure, IsADebugLineOnly) {
    ReportCapture capture;
    report_failure("a\x1b.jpg", "No space left on device");
    EXPECT_EQ(capture.take_stdout(), "");
    EXPECT_EQ(capture.take_stderr(),
              debug_output_enabled() ? "a\\x1b.jpg: No space left on device\n" : "");
}
