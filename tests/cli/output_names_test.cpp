// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli and the output names: names that would write outside the
// destination, or outputs over each other, are usage errors whether an
// option or a project file gives them; sources whose outputs would land on
// each other or on the index page all get files of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli_child.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "settings/project_file.h"

namespace fs = std::filesystem;

namespace {

using cli_test::Outcome;

// Every entry below `root` with the bytes of each file.
std::map<std::string, std::string> tree_of(const fs::path &root) {
    // Ordered by relative path, so two snapshots compare equal whatever order the iterator visits
    // the entries in.
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        // Folders are entered as well, so a run that only creates an empty folder still changes
        // the snapshot.
        tree[entry.path().lexically_relative(root).string()] =
            entry.is_regular_file() ? read_bytes(entry.path()) : "<dir>";
    }
    return tree;
}

// Gives each test a source folder with one picture, p.jpg. The destination is not created, so a
// refused run that made it would show in tree_of(top_). The order of the fields matters: top_ is
// built from folder_, and src_ and dst_ from top_.
class CliOutputNames : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(top_ / "src");
        // Three bytes for each of 32 x 24 pixels, 2304 in all, every one of them 90.
        std::vector<unsigned char> rgb(32 * 24 * 3, 90);
        const std::string picture = (top_ / "src/p.jpg").string();
        ASSERT_EQ(write_JPEG_file(rgb.data(), picture.c_str(), 90, 32, 24), std::nullopt);
    }
    Outcome run(const std::vector<std::string> &arguments) {
        // The messages go to a file beside top_, not below it, so writing them does not disturb
        // the snapshots of top_.
        return cli_test::run_to_end(arguments, folder_.path() / "stderr.txt");
    }
    TempFolder folder_;
    // Source and destination one level down, so that ".." stays inside the
    // scratch folder, where the test can see what landed there.
    fs::path top_ = folder_.path() / "top";
    std::string src_ = (top_ / "src").string();
    std::string dst_ = (top_ / "dst").string();
};

}  // namespace

TEST_F(CliOutputNames, NamesThatWouldWriteOutsideAreUsageErrors) {
    // The message quotes the value as it was given, and in the form "--option value" even where
    // the row joins the two with "=". "pic" and "./pic/" are two spellings of one folder, and
    // there the preview option is the one named.
    const struct {
        std::vector<std::string> options;
        const char *named;  // what the message must name
    } cases[] = {
        {{"--picture-dir", ".."}, "--picture-dir \"..\""},
        {{"--preview-dir", "../../x"}, "--preview-dir \"../../x\""},
        {{"--html-name", "../top.html"}, "--html-name \"../top.html\""},
        {{"--html-name", "pic/x.html"}, "--html-name \"pic/x.html\""},
        {{"--picture-dir=/tmp/tessarine-never"}, "--picture-dir \"/tmp/tessarine-never\""},
        {{"--picture-dir", "pic", "--preview-dir", "./pic/"}, "--preview-dir \"./pic/\""},
        {{"--html-name", "prev"}, "--html-name \"prev\""},
    };
    const auto before = tree_of(top_);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--quiet", src_, dst_});
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        // rfind with position 0 matches at the start only, so the usage error has to be the first
        // thing the run prints.
        EXPECT_EQ(outcome.err.rfind("tessarine-cli: " + std::string(c.named), 0), 0u)
            << outcome.err;
        // The status alone would not show a run that wrote something before it refused. From dst,
        // ".." is top_ itself, so a file written one level up is caught here as well.
        EXPECT_EQ(tree_of(top_), before);
    }
    // This absolute path lies outside top_, where the snapshots do not reach.
    EXPECT_FALSE(fs::exists("/tmp/tessarine-never"));
}

TEST_F(CliOutputNames, NamesTheRunKeepsForItselfAreUsageErrorsWithOrWithoutAnUpdate) {
    // Each name is tried with three options, with and without --update, 24 runs in all. The row
    // with capitals expects the same reason as the lower-case one, so letter case must not matter.
    const struct {
        const char *value;
        const char *reason;
    } names[] = {
        {".tessarine-manifest", "is the name of the update record"},
        {".tessarine-journal", "is the name of the update journal"},
        {".Tessarine-Manifest", "is the name of the update record"},
        {".tessarine-tmp-abc123", "has the form of the run's temporary files"},
    };
    const auto before = tree_of(top_);
    for (const char *option : {"--html-name", "--picture-dir", "--preview-dir"}) {
        for (const auto &name : names) {
            for (const bool update : {false, true}) {
                SCOPED_TRACE(std::string(option) + " " + name.value + (update ? " --update" : ""));
                std::vector<std::string> arguments = {option, name.value, "--quiet"};
                if (update) {
                    arguments.push_back("--update");
                }
                arguments.insert(arguments.end(), {src_, dst_});
                const Outcome outcome = run(arguments);
                EXPECT_EQ(outcome.status, 2) << outcome.err;
                // Only the start of the message is compared, up to and including the reason; more
                // text may follow it.
                EXPECT_EQ(outcome.err.rfind("tessarine-cli: " + std::string(option) + " \"" +
                                                name.value + "\" " + name.reason,
                                            0),
                          0u)
                    << outcome.err;
                EXPECT_EQ(tree_of(top_), before);
            }
        }
    }
}

TEST_F(CliOutputNames, SourcesNamedLikeTheRunsOwnFilesGetNamesOfTheirOwn) {
    // Pictures beside the update record: one named as a temporary file
    // would be once its space is a zero (and a later run would remove it
    // as a leftover), one named like the record with an extension.
    const std::string picture = read_bytes(top_ / "src/p.jpg");
    // The space turns into a zero in the output name, giving ".tessarine-tmp-a0bcde". As that has
    // the form of a temporary file, "_2" is expected at its end.
    fs::copy_file(top_ / "src/p.jpg", top_ / "src/.tessarine-tmp-a bcde");
    fs::copy_file(top_ / "src/p.jpg", top_ / "src/.tessarine-manifest.jpg");
    const fs::path dst = dst_;
    // The second round runs over the first one's output, and the same three names must come out
    // again, with the pictures intact.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "update");
        const Outcome outcome = run({"--update", "--picture-dir", "./", src_, dst_});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // The count is 3 in both rounds.
        EXPECT_NE(outcome.err.find("3 pictures written, 0 files skipped"), std::string::npos)
            << outcome.err;
        for (const char *copy : {".tessarine-tmp-a0bcde_2", ".tessarine-manifest.jpg", "p.jpg"}) {
            EXPECT_EQ(read_bytes(dst / copy), picture) << copy;
            EXPECT_TRUE(read_bytes(dst / (std::string(copy) + ".html")).starts_with("<!DOCTYPE"))
                << copy;
        }
        // The name without the suffix must not be used at all, not even beside the numbered one.
        EXPECT_FALSE(fs::exists(dst / ".tessarine-tmp-a0bcde"));
        // The record still begins with its own heading, so no picture was written over it.
        EXPECT_TRUE(read_bytes(dst / ".tessarine-manifest").starts_with("tessarine-manifest"));
    }
}

TEST_F(CliOutputNames, AProjectCarryingSuchNamesIsRefusedEvenWithSourceAndDestination) {
    const std::string project = folder_.file("hostile.project");
    // Each row's lambda captures nothing, so it converts to a plain function pointer that alters
    // just the fields under test.
    const struct {
        const char *what;
        void (*set)(ProjectRecord &);
        const char *named;
    } cases[] = {
        {"picture folder above", [](ProjectRecord &r) { r.pictureDirectory = "../x"; },
         "picture folder \"../x\""},
        {"thumbnail folder absolute", [](ProjectRecord &r) { r.previewDirectory = "/tmp/x"; },
         "thumbnail folder \"/tmp/x\""},
        {"index page above", [](ProjectRecord &r) { r.htmlFileName = "../top.html"; },
         "index page name \"../top.html\""},
        {"the update record's name",
         [](ProjectRecord &r) { r.htmlFileName = ".tessarine-manifest"; },
         "index page name \".tessarine-manifest\" is the name of the update record"},
        {"the two folders one",
         [](ProjectRecord &r) {
             r.pictureDirectory = "pic";
             r.previewDirectory = "pic/";
         },
         "--preview-dir \"pic/\""},
    };
    const auto before = tree_of(top_);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectRecord record;
        // The folders in the project differ from those on the command line, so the run is given
        // usable ones and the refusal has to come from the output names.
        record.sourceDirectory = "elsewhere";
        record.destinationDirectory = "elsewhere";
        c.set(record);
        ASSERT_TRUE(write_project_file(project, record));
        const Outcome outcome = run({"--quiet", "--project", project, src_, dst_});
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        // Searched for anywhere in the message, unlike the option tests, which fix its start. The
        // row with two equal folders expects the option's name although the value comes from the
        // project.
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
        EXPECT_EQ(tree_of(top_), before);
    }
}

TEST_F(CliOutputNames, SourcesNamedLikeOtherOutputsGetNamesOfTheirOwn) {
    // With the pictures beside the index pages, "index.html" would be the
    // index page and "p.jpg.html" the page of "p.jpg".
    const std::string picture = read_bytes(top_ / "src/p.jpg");
    fs::copy_file(top_ / "src/p.jpg", top_ / "src/index.html");
    fs::copy_file(top_ / "src/p.jpg", top_ / "src/p.jpg.html");
    // "./" puts the pictures into the destination itself, where the index page and the picture
    // pages are written too.
    const Outcome outcome = run({"--quiet", "--picture-dir", "./", src_, dst_});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const fs::path dst = dst_;
    // The pages keep the plain names and the pictures give way to them.
    EXPECT_TRUE(read_bytes(dst / "index.html").starts_with("<!DOCTYPE"));
    EXPECT_TRUE(read_bytes(dst / "p.jpg.html").starts_with("<!DOCTYPE"));
    // The number goes before the last extension: "index.html" becomes "index_2.html" and
    // "p.jpg.html" becomes "p.jpg_2.html", while "p.jpg" clashes with nothing and stays.
    for (const char *copy : {"index_2.html", "p.jpg", "p.jpg_2.html"}) {
        EXPECT_EQ(read_bytes(dst / copy), picture) << copy;
    }
    // A page is named after the picture's new name, so the renamed copies have pages of their own
    // that do not meet "index.html" or "p.jpg.html".
    EXPECT_TRUE(fs::exists(dst / "index_2.html.html"));
    EXPECT_TRUE(fs::exists(dst / "p.jpg_2.html.html"));
}
