// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli stopped by signals mid-run: the first SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 or SIGALRM finishes the pictures in
// hand, a second one cancels them, and in every case the run ends on its
// own with status 1 and a closed index page, leaving only whole files, each
// picture with its thumbnail and its page, and no temporary file. SIGPIPE
// does not end a run at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli_child.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "file/safe_output.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;           // exit status; -1 when it ended by a signal or hung
    int killedBy = 0;          // the signal that ended it, if one did
    bool lateSignals = false;  // the run ended before every signal was sent
    std::string err;
};

// Runs tessarine-cli with `arguments`; once `started` exists, sends each
// of `signals`, 10 ms apart. Killed after a minute.
Outcome run_with_signals(const std::vector<std::string> &arguments, const fs::path &started,
                         const std::vector<int> &signals, const fs::path &errFile) {
    const pid_t child = cli_test::start_cli(arguments, errFile);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t sent = 0;
    auto nextSignal = std::chrono::steady_clock::time_point::max();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (nextSignal == std::chrono::steady_clock::time_point::max() && fs::exists(started)) {
            nextSignal = now;
        }
        if (sent < signals.size() && now >= nextSignal) {
            kill(child, signals[sent++]);
            nextSignal = now + std::chrono::milliseconds(10);
        }
        if (now > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    outcome.lateSignals = sent < signals.size();
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.err = read_bytes(errFile);
    return outcome;
}

// The names of the files in `dir` with `suffix`, the suffix taken off.
std::set<std::string> names_in(const fs::path &dir, const std::string &suffix) {
    std::set<std::string> names;
    if (!fs::is_directory(dir)) {
        return names;
    }
    for (const auto &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(suffix)) {
            names.insert(name.substr(0, name.size() - suffix.size()));
        }
    }
    return names;
}

bool whole_jpeg(const fs::path &path) {
    const std::string bytes = read_bytes(path);
    return bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 &&
           bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

// Enough that the run outlasts a test process a busy machine holds back
// for a second: a signal sent late would find the run ended, or about to.
constexpr int kPictures = 36;

class StopSignals : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarine-signals-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directory(root / "src");
        std::vector<unsigned char> rgb(64 * 48 * 3);
        for (size_t j = 0; j < rgb.size(); ++j) {
            rgb[j] = static_cast<unsigned char>((j * 31) % 253);
        }
        const std::string first = (root / "src/p00.jpg").string();
        ASSERT_EQ(write_JPEG_file(rgb.data(), first.c_str(), 90, 64, 48), std::nullopt);
        for (int i = 1; i < kPictures; ++i) {
            const std::string name = (i < 10 ? "p0" : "p") + std::to_string(i) + ".jpg";
            fs::copy_file(first, root / "src" / name);
        }
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path root;
};

TEST_F(StopSignals, EveryStopEndsTheRunWithWholeFilesOnly) {
    const struct {
        const char *what;
        std::vector<int> signals;
        int status;
    } cases[] = {
        {"SIGINT twice", {SIGINT, SIGINT}, 1},
        {"SIGTERM twice", {SIGTERM, SIGTERM}, 1},
        {"SIGHUP", {SIGHUP}, 1},
        {"SIGHUP, then SIGINT", {SIGHUP, SIGINT}, 1},
        // Signals whose default would end the program mid-file.
        {"SIGQUIT", {SIGQUIT}, 1},
        {"SIGUSR1, then SIGUSR2", {SIGUSR1, SIGUSR2}, 1},
        {"SIGALRM twice", {SIGALRM, SIGALRM}, 1},
        {"SIGPIPE is no stop", {SIGPIPE}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dst = root / "dst";
        fs::remove_all(dst);
        // Each picture re-encoded at 4000 x 4000 through Lanczos: a tenth
        // of a second or more, so that the signals land in the run.
        const Outcome outcome = run_with_signals(
            {"--quiet", "--jobs", "2", "--reencode", "pixels", "--width", "4000", "--height",
             "4000", "--filter", "lanczos", (root / "src").string(), dst.string()},
            dst / "pic/p00.jpg", c.signals, root / "stderr.txt");
        ASSERT_EQ(outcome.killedBy, 0) << "ended by signal " << outcome.killedBy;
        ASSERT_NE(outcome.status, -1) << "the run hangs";
        if (outcome.lateSignals) {
            ADD_FAILURE() << "the run ended before its signals: nothing tried";
            continue;
        }
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        const bool interrupted =
            outcome.err.find("interrupted; the gallery is incomplete") != std::string::npos;
        EXPECT_EQ(interrupted, c.status == 1) << outcome.err;
        EXPECT_TRUE(read_bytes(dst / "index.html").ends_with("</html>\n"));
        // Every picture kept is whole and has its thumbnail and its page.
        const std::set<std::string> pictures = names_in(dst / "pic", ".jpg");
        EXPECT_EQ(names_in(dst / "prev", ".jpg"), pictures);
        EXPECT_EQ(names_in(dst / "pic", ".jpg.html"), pictures);
        for (const std::string &name : pictures) {
            EXPECT_TRUE(whole_jpeg(dst / "pic" / (name + ".jpg"))) << name;
            EXPECT_TRUE(whole_jpeg(dst / "prev" / (name + ".jpg"))) << name;
        }
        for (const auto &entry : fs::recursive_directory_iterator(dst)) {
            EXPECT_FALSE(is_temporary_output_name(entry.path().filename().string()))
                << entry.path() << " left behind";
        }
        EXPECT_EQ(pictures.size() == size_t{kPictures}, c.status == 0)
            << pictures.size() << " pictures";
    }
}

}  // namespace
