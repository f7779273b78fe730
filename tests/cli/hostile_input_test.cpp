// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli pointed at hostile inputs: settings and gallery files that
// are FIFOs or endless devices, a source folder of FIFOs, devices and link
// loops, a destination behind a link loop and one on a full disk. Every
// run ends (none waits for ever), with its exit status and message, and
// the source folder is left byte for byte as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli_child.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "file/safe_output.h"

namespace fs = std::filesystem;

namespace {

// "p<i>.jpg", appended piece by piece: GCC 12 at -O3 gives a false
// -Wrestrict alarm for a literal inserted before a string ("p" + text).
std::string numbered_jpeg(int i) {
    std::string name(1, 'p');
    name += std::to_string(i) + ".jpg";
    return name;
}

struct Outcome {
    int status = -1;  // exit status; -1 when it had to be killed
    std::string err;
};

// Runs tessarine-cli with `arguments`, killing it after `seconds`; with
// `signalAfter` (ms) it gets `signalNumber` that long after its start. With
// `fileSizeLimit` every file it writes is limited to that many bytes, as if
// the disk were full past them (a write beyond fails with EFBIG).
Outcome run_cli(const std::vector<std::string> &arguments, const fs::path &errFile,
                int seconds = 60, rlim_t fileSizeLimit = 0, int signalAfter = -1,
                int signalNumber = SIGINT) {
    const pid_t child = cli_test::start_cli(arguments, errFile, fileSizeLimit);
    Outcome outcome;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (signalAfter >= 0 &&
            std::chrono::steady_clock::now() > start + std::chrono::milliseconds(signalAfter)) {
            kill(child, signalNumber);
            signalAfter = -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = read_bytes(errFile);
    return outcome;
}

// Every entry below `root`, links unfollowed, with the bytes of each file.
std::map<std::string, std::string> record(const fs::path &root) {
    std::map<std::string, std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        std::string content = std::to_string(info.st_mode);
        if (S_ISREG(info.st_mode)) {
            content += read_bytes(entry.path());
        } else if (S_ISLNK(info.st_mode)) {
            content += fs::read_symlink(entry.path()).string();
        }
        entries[entry.path().lexically_relative(root).string()] = content;
    }
    return entries;
}

class HostileCli : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarine-hostile-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directory(root / "src");
        for (int i = 0; i < 3; ++i) {
            std::vector<unsigned char> rgb(64 * 48 * 3);
            for (size_t j = 0; j < rgb.size(); ++j) {
                rgb[j] = static_cast<unsigned char>((j * 31 + i * 7) % 253);
            }
            const std::string name = (root / "src" / numbered_jpeg(i)).string();
            ASSERT_EQ(write_JPEG_file(rgb.data(), name.c_str(), 90, 64, 48), std::nullopt);
        }
    }
    void TearDown() override {
        umount2((root / "dst").c_str(), MNT_DETACH);
        std::error_code error;
        fs::remove_all(root, error);
    }
    Outcome run(const std::vector<std::string> &arguments, rlim_t fileSizeLimit = 0) {
        return run_cli(arguments, root / "stderr.txt", 60, fileSizeLimit);
    }
    fs::path root;
};

TEST_F(HostileCli, SettingsAndGalleryFilesThatAreNoFilesAreUsageErrors) {
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", root / "zero");
    const std::string src = (root / "src").string();
    const std::string dst = (root / "dst").string();
    for (const std::string &file : {(root / "fifo").string(), (root / "zero").string()}) {
        SCOPED_TRACE(file);
        const Outcome project = run({"--project", file, src, dst});
        EXPECT_EQ(project.status, 2) << project.err;
        EXPECT_NE(project.err.find("as a project file"), std::string::npos) << project.err;
        const Outcome gallery = run({"--gallery", file, dst});
        EXPECT_EQ(gallery.status, 2) << gallery.err;
        EXPECT_NE(gallery.err.find("as a gallery file"), std::string::npos) << gallery.err;
        const Outcome albums = run({"--list-albums", file});
        EXPECT_NE(albums.status, -1) << "--list-albums hangs";
        EXPECT_NE(albums.status, 0);
    }
    EXPECT_FALSE(fs::exists(dst));
}

TEST_F(HostileCli, FifosDevicesAndLoopsAmongThePicturesAreSkipped) {
    const fs::path src = root / "src";
    ASSERT_EQ(mkfifo((src / "fifo.jpg").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", src / "zero.jpg");
    fs::create_symlink("loop.jpg", src / "loop.jpg");
    fs::create_directory(src / "sub");
    fs::create_directory_symlink("..", src / "sub" / "up");
    const auto before = record(src);
    const Outcome outcome = run({"--quiet", src.string(), (root / "dst").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(fs::exists(root / "dst/prev/p2.jpg"));
    EXPECT_FALSE(fs::exists(root / "dst/prev/fifo.jpg"));
    EXPECT_FALSE(fs::exists(root / "dst/pic/zero.jpg"));
    EXPECT_TRUE(record(src) == before);
}

TEST_F(HostileCli, ADestinationBehindALinkLoopFailsWithItsMessage) {
    fs::create_symlink("loop", root / "loop");
    const auto before = record(root / "src");
    const Outcome outcome = run({"--quiet", (root / "src").string(), (root / "loop/dst").string()});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.err,
              "tessarine-cli: Cannot create file! index.html: Too many levels of symbolic links\n");
    EXPECT_TRUE(record(root / "src") == before);
}

// The copies that do not fit are reported, and a cut index page ends the
// run with "Cannot create file!" and status 1 rather than passing for a
// written gallery.
TEST_F(HostileCli, AFullDestinationIsReportedNotPassedOffAsWritten) {
    const fs::path dst = root / "dst";
    fs::create_directory(dst);
    {
        // Files cut at 1 KiB, which needs no privilege: larger than that are
        // the copies (about 2 KiB) and the index page.
        SCOPED_TRACE("file size limit");
        const auto before = record(root / "src");
        const Outcome outcome = run({"--quiet", (root / "src").string(), dst.string()}, 1024);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("Cannot write desantion file!"), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("Cannot create file! index.html: File too large\n"),
                  std::string::npos)
            << outcome.err;
        EXPECT_FALSE(fs::exists(dst / "pic/p0.jpg")) << "a cut copy was kept";
        EXPECT_TRUE(record(root / "src") == before);
        fs::remove_all(dst);
        fs::create_directory(dst);
    }
    if (mount("tessarine-test", dst.c_str(), "tmpfs", 0, "size=8k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): the full disk is not tried";
    }
    const auto before = record(root / "src");
    // One picture thread: which files still find a free block depends on
    // the order of the writes, and only the serial order fixes it.
    const Outcome outcome = run({"--quiet", "--jobs", "1", "--columns", "1", "--rows", "1",
                                 (root / "src").string(), dst.string()});
    EXPECT_NE(outcome.status, -1) << "the run hangs";
    EXPECT_NE(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("Cannot write desantion file!"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("Cannot create file!"), std::string::npos) << outcome.err;
    EXPECT_TRUE(record(root / "src") == before);
}

// Whether every line of `err` is one of tessarine-cli's own, with nothing
// in it that a terminal would act on: no raw library text, no control byte.
::testing::AssertionResult only_inert_cli_lines(const std::string &err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("tessarine-cli: ")) {
            return ::testing::AssertionFailure() << "a raw line: " << line;
        }
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                return ::testing::AssertionFailure() << "a control byte in: " << line;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A file of the gallery that cannot be written ends the run with status 1,
// even when the index pages fit; each such file is named, relative to the
// destination, with the system's or the library's reason.
TEST_F(HostileCli, UnwrittenFilesEndWithStatusOneAndEachIsNamedWithItsReason) {
    struct Case {
        const char *what;
        const char *blocked;  // made a plain file in the destination
        std::vector<std::string> options;
        rlim_t fileSizeLimit;
        std::vector<std::string> lines;
    };
    const std::string cannot = "tessarine-cli: Cannot write desantion file! ";
    const Case cases[] = {
        {"thumbnail folder is a file",
         "prev",
         {},
         0,
         {cannot + "prev/p0.jpg: Not a directory", cannot + "prev/p2.jpg: Not a directory"}},
        {"picture folder is a file",
         "pic",
         {},
         0,
         {cannot + "pic/p0.jpg: Not a directory", cannot + "pic/p0.jpg.html: Not a directory"}},
        {"re-encoded wider than JPEG allows",
         nullptr,
         {"--reencode", "pixels", "--width", "70000", "--height", "10"},
         0,
         {cannot + "pic/p1.jpg: Maximum supported image dimension is 65500 pixels"}},
        {"file size limit", nullptr, {}, 1024, {cannot + "prev/p0.jpg: File too large"}},
    };
    const auto before = record(root / "src");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dst = root / "dst";
        fs::remove_all(dst);
        fs::create_directory(dst);
        if (c.blocked != nullptr) {
            std::ofstream(dst / c.blocked) << "in the way";
        }
        std::vector<std::string> arguments{"--quiet", "--jobs", "2"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back((root / "src").string());
        arguments.push_back(dst.string());
        const Outcome outcome = run(arguments, c.fileSizeLimit);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        for (const std::string &line : c.lines) {
            EXPECT_NE(outcome.err.find(line + "\n"), std::string::npos)
                << "missing: " << line << "\nin:\n"
                << outcome.err;
        }
        EXPECT_TRUE(only_inert_cli_lines(outcome.err));
        if (c.fileSizeLimit == 0) {
            EXPECT_NE(outcome.err.find("could not be written; the gallery is incomplete"),
                      std::string::npos)
                << outcome.err;
        }
    }
    EXPECT_TRUE(record(root / "src") == before);
}

// A picture whose name carries terminal control sequences is named in its
// message escaped; the file it writes keeps its name.
TEST_F(HostileCli, AHostileNameInAMessageIsShownEscaped) {
    const std::string name = "p\x1b]2;pwned\a\x1b[2J.jpg";
    fs::copy_file(root / "src/p0.jpg", root / "src" / name);
    const fs::path dst = root / "dst";
    fs::create_directory(dst);
    std::ofstream(dst / "prev") << "in the way";
    const Outcome outcome = run({"--quiet", (root / "src").string(), dst.string()});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("Cannot write desantion file! prev/p\\x1b]2;pwned\\x07\\x1b[2J.jpg: "
                               "Not a directory\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_TRUE(only_inert_cli_lines(outcome.err));
    EXPECT_TRUE(fs::exists(dst / "pic" / name));
}

// SIGINT or SIGTERM in the middle of a run: the picture in hand is
// finished, the index page gets its end, and the run says it is incomplete.
TEST_F(HostileCli, AnInterruptFinishesThePictureInHandAndSaysSo) {
    const fs::path src = root / "src";
    for (int i = 3; i < 40; ++i) {
        fs::copy_file(src / "p0.jpg", src / numbered_jpeg(i));
    }
    const auto before = record(src);
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
        fs::remove_all(root / "dst");
        // Each picture re-encoded at 2000 x 2000 through Lanczos: slow enough
        // for the signal to land in the run.
        const Outcome outcome = run_cli(
            {"--quiet", "--jobs", "1", "--reencode", "pixels", "--width", "2000", "--height",
             "2000", "--filter", "lanczos", src.string(), (root / "dst").string()},
            root / "stderr.txt", 120, 0, 300, signalNumber);
        if (outcome.status == 0) {
            GTEST_SKIP() << "the run ended before the signal came: nothing tried";
        }
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("interrupted; the gallery is incomplete"), std::string::npos)
            << outcome.err;
        std::ifstream in(root / "dst/index.html");
        std::stringstream index;
        index << in.rdbuf();
        EXPECT_TRUE(index.str().ends_with("</html>\n"));
        for (const auto &entry : fs::directory_iterator(root / "dst/pic")) {
            if (entry.path().extension() == ".jpg") {
                EXPECT_GT(fs::file_size(entry.path()), 1000u) << entry.path();
            }
        }
    }
    EXPECT_TRUE(record(src) == before);
}

}  // namespace

namespace {

// Faults found in the files under final names below `destination`: each
// picture must be the bytes of a source (copied) or a JPEG that ends with
// its end marker and decodes (re-encoded), so must each thumbnail, and each
// page must end with its closing tag.
std::vector<std::string> cut_files(const fs::path &destination, const fs::path &source,
                                   bool copied) {
    std::vector<std::string> faults;
    const auto bytes = [](const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const auto decodes = [](const fs::path &path) {
        Picture picture;
        return LoadDTPicture(path.c_str(), &picture) == 0;
    };
    std::error_code error;
    for (const auto &entry : fs::recursive_directory_iterator(destination, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || is_temporary_output_name(name)) {
            continue;
        }
        const std::string folder = entry.path().parent_path().filename().string();
        bool whole = true;
        if (name.ends_with(".html")) {
            whole = bytes(entry.path()).ends_with("</html>\n");
        } else if (folder == "pic" && copied) {
            const std::string content = bytes(entry.path());
            whole = false;
            for (const auto &picture : fs::directory_iterator(source)) {
                whole = whole || bytes(picture.path()) == content;
            }
        } else {
            whole = bytes(entry.path()).ends_with("\xff\xd9") && decodes(entry.path());
        }
        if (!whole) {
            faults.push_back(entry.path().string());
        }
    }
    return faults;
}

bool holds_temporary(const fs::path &destination) {
    std::error_code error;
    for (const auto &entry : fs::recursive_directory_iterator(destination, error)) {
        if (is_temporary_output_name(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A run killed at a random moment leaves only whole files under final
// names (a cut file can only stand under a temporary name), and the next
// run clears those temporary files away.
TEST_F(HostileCli, AKillAtAnyMomentLeavesOnlyWholeFilesUnderFinalNames) {
    const fs::path src = root / "src";
    for (int i = 3; i < 60; ++i) {
        fs::copy_file(src / numbered_jpeg(i % 3), src / numbered_jpeg(i));
    }
    std::mt19937 random(std::random_device{}());
    bool killedMidRun = false;
    for (int round = 0; round < 8; ++round) {
        const bool copied = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> arguments = {"--quiet", "--columns", "4", "--rows", "3"};
        if (!copied) {
            arguments.insert(arguments.end(),
                             {"--reencode", "pixels", "--width", "320", "--height", "240"});
        }
        const fs::path dst = root / (copied ? "dst" : "dst-reencoded");
        arguments.insert(arguments.end(), {src.string(), dst.string()});
        const int delay = std::uniform_int_distribution<int>(0, 60)(random);
        const Outcome killed = run_cli(arguments, root / "stderr.txt", 60, 0, delay, SIGKILL);
        killedMidRun = killedMidRun || killed.status == -1;
        for (const std::string &fault : cut_files(dst, src, copied)) {
            ADD_FAILURE() << "cut under its final name after a kill at " << delay
                          << " ms: " << fault;
        }
    }
    const Outcome next = run({"--quiet", src.string(), (root / "dst").string()});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(holds_temporary(root / "dst"));
    EXPECT_TRUE(cut_files(root / "dst", src, true).empty());
    if (!killedMidRun) {
        std::fprintf(stderr, "every run ended before its kill: only whole runs were checked\n");
    }
}

// While a run holds the destination (here: its lock held by this test), a
// second one refuses at once with the lock message naming the destination.
TEST_F(HostileCli, ASecondRunIntoAHeldDestinationRefusesAtOnce) {
    fs::create_directory(root / "dst");
    const int held = open((root / "dst").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const Outcome refused = run({"--quiet", (root / "src").string(), (root / "dst").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Could not lock the directory! " + (root / "dst").string()),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(fs::is_empty(root / "dst"));
    close(held);
    EXPECT_EQ(run({"--quiet", (root / "src").string(), (root / "dst").string()}).status, 0);
}
