// SPDX-License-Identifier: GPL-3.0-or-later
// What tessarine-cli tells of a run, caught in this process through the
// report module: the closing line, the run's failures, the progress bar
// and the messages written meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/progress_bar.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "file/report.h"

namespace fs = std::filesystem;

namespace {

// The bar's text as drawn over itself.
std::string drawn(int done, int total) {
    std::string text(1, '\r');
    return text.append(progress_line(done, total)).append("\033[K");
}

struct Told {
    int status = -1;
    std::string out;
    std::string err;
};

class RunMessages : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(source_);
        const std::vector<unsigned char> rgb(32 * 24 * 3, 128);
        for (const char *name : {"a.jpg", "b.jpg"}) {
            ASSERT_EQ(write_JPEG_file(rgb.data(), (source_ / name).c_str(), 90, 32, 24),
                      std::nullopt);
        }
        write_bytes((source_ / "notes.txt").string(), "no picture\n");
    }

    // Runs the gallery of `arguments` as tessarine-cli would, without a
    // progress bar, and keeps what it wrote.
    Told run(const std::vector<std::string> &arguments) {
        CliOptions options;
        const CliParseResult parsed = parse_cli_options(arguments, options);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        ReportCapture capture;
        StopTarget stopTarget;
        Told told;
        told.status = run_gallery(options, false, stopTarget);
        told.out = capture.take_stdout();
        told.err = capture.take_stderr();
        return told;
    }

    TempFolder folder_;
    fs::path source_ = folder_.path() / "src";
    std::string destination_ = folder_.file("out");
};

}  // namespace

TEST_F(RunMessages, TheClosingLineSumsUpTheRun) {
    const Told told = run({"--jobs", "2", source_.string(), destination_});
    EXPECT_EQ(told.status, kExitWritten);
    EXPECT_EQ(told.out, "");
    EXPECT_EQ(told.err, "tessarine-cli: 2 pictures written, 1 file skipped; index page " +
                            destination_ + "/index.html\n");
}

// A name comes from the folder: one that would clear the terminal is
// shown escaped.
TEST_F(RunMessages, VerboseNamesEachSkippedFileInertAndQuietSaysNothing) {
    write_bytes((source_ / "z\x1b[2J.txt").string(), "no picture either\n");
    const Told verbose = run({"--verbose", source_.string(), destination_});
    EXPECT_EQ(verbose.status, kExitWritten);
    EXPECT_EQ(verbose.err, "tessarine-cli: skipped " + (source_ / "notes.txt").string() +
                               ": not a picture\n" + "tessarine-cli: skipped " +
                               (source_ / "z\\x1b[2J.txt").string() + ": not a picture\n" +
                               "tessarine-cli: 2 pictures written, 2 files skipped; index page " +
                               destination_ + "/index.html\n");
    const Told quiet = run({"--quiet", source_.string(), destination_});
    EXPECT_EQ(quiet.status, kExitWritten);
    EXPECT_EQ(quiet.out + quiet.err, "");
}

// A run that ends on an error gives its reason instead of a summary, also
// under --quiet, and fails.
TEST_F(RunMessages, AnEndingErrorReplacesTheSummary) {
    for (const bool quiet : {false, true}) {
        const std::string missing = (folder_.path() / "missing").string();
        std::vector<std::string> arguments = {missing, destination_};
        if (quiet) {
            arguments.insert(arguments.begin(), "--quiet");
        }
        const Told told = run(arguments);
        EXPECT_EQ(told.status, kExitFailed);
        EXPECT_EQ(told.out, "");
        EXPECT_EQ(told.err, "tessarine-cli: Could not lock the directory! " + missing +
                                ": No such file or directory\n");
        EXPECT_FALSE(fs::exists(destination_)) << "a missing source leaves no destination";
    }
}

// The bar is drawn over itself; a message ends the bar's line first, and
// names in it are shown inert.
TEST(ProgressBarOutput, MessagesStandOnLinesOfTheirOwn) {
    ReportCapture capture;
    {
        ProgressBar bar(true);
        bar.show(1, 2);
        bar.message("tessarine-cli: bad \x1b[2J.jpg");
        bar.message("tessarine-cli: second");
        bar.show(2, 2);
        bar.finish();
        bar.finish();
    }
    EXPECT_EQ(capture.take_stderr(), drawn(1, 2) + "\ntessarine-cli: bad \\x1b[2J.jpg\n" +
                                         "tessarine-cli: second\n" + drawn(2, 2) + "\n");
    ProgressBar off(false);
    off.show(1, 2);
    off.message("only this");
    off.finish();
    EXPECT_EQ(capture.take_stderr(), "only this\n");
    EXPECT_EQ(capture.take_stdout(), "");
}
