// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's outputs against a hostile destination: planted links, a
// source swapped between its decode and its copy, a second run, leftovers
// of a killed run, and a destination that is the source.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/loader.h"
#include "file/directory_scan.h"
#include "file/safe_output.h"
#include "gallery/interface_texts.h"
#include "gallery_test_support.h"
#include "hostile_tree.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::write_text;
using hostile::RunResult;

namespace {

class SafeRun : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(src());
        fs::create_directory(dst());
        fs::create_directory(outside());
        for (int i = 0; i < 3; ++i) {
            hostile::write_jpeg_picture(src() + "/p00" + std::to_string(i) + ".jpg", 24, 16,
                                        static_cast<unsigned>(i));
        }
    }
    std::string src() const { return scratch / "src"; }
    std::string dst() const { return scratch / "dst"; }
    std::string outside() const { return scratch / "outside"; }
    RunResult run(const PicturePipeline *pipeline = nullptr, int jobs = 1) {
        GallerySettings settings = hostile::settings_for(src(), dst());
        FileList list = hostile::list_of_directory(settings);
        return hostile::run_worker(settings, list, {}, pipeline, 60, jobs);
    }
    static bool said(const RunResult &run, const std::string &line) {
        return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
    }
    // Every name in `folder`, hidden ones too.
    static std::vector<std::string> raw_names(const std::string &folder) {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    static bool holds_temporary(const std::string &folder) {
        for (const std::string &name : raw_names(folder)) {
            if (is_temporary_output_name(name)) {
                return true;
            }
        }
        return false;
    }
    gallery_test::ScratchDir scratch;
};

}  // namespace

// A folder link planted where the pictures or the thumbnails go is reported
// once, by its path, and never followed: nothing lands in its target, the
// outputs meant for it count as not written, the rest of the gallery is
// made. Without the picture folder no entry has a page, so none keeps a
// cell or a thumbnail that would lead to a missing page.
TEST_F(SafeRun, AFolderLinkPlantedAtAnOutputFolderIsReportedNotFollowed) {
    struct Case {
        const char *folder;
        const char *other;
        int unwritten;  // 3 pictures and 3 pages, or 3 thumbnails
        bool otherKept;
    };
    for (const Case &c : {Case{"pic", "prev", 6, false}, Case{"prev", "pic", 3, true}}) {
        SCOPED_TRACE(c.folder);
        fs::remove_all(dst());
        fs::create_directory(dst());
        const std::string link = dst() + "/" + c.folder;
        fs::create_directory_symlink(outside(), link);
        for (const int jobs : {1, 3}) {
            const RunResult result = run(nullptr, jobs);
            EXPECT_EQ(result.error, nullptr);
            EXPECT_EQ(result.lines, std::vector<std::string>{
                                        std::string(interface_text(Text::kCannotWriteDestination)) +
                                        " " + c.folder + ": a link, not followed"});
            EXPECT_EQ(result.unwritten, c.unwritten);
            EXPECT_TRUE(fs::is_empty(outside()));
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(fs::exists(dst() + "/" + c.other + "/p002.jpg"), c.otherKept);
            EXPECT_TRUE(read_text(dst() + "/index.html").ends_with("</html>\n"));
        }
    }
}

// A link planted at the name of a page, a picture or a thumbnail is
// replaced by that output, never written through, and each is reported.
TEST_F(SafeRun, LinksAtOutputNamesAreReplacedAndReported) {
    fs::create_directory(dst() + "/pic");
    fs::create_directory(dst() + "/prev");
    const std::vector<std::string> names = {"index.html", "pic/p000.jpg", "pic/p001.jpg.html",
                                            "prev/p002.jpg"};
    for (size_t i = 0; i < names.size(); ++i) {
        write_text(outside() + "/" + std::to_string(i), "keep me");
        fs::create_symlink(outside() + "/" + std::to_string(i), dst() + "/" + names[i]);
    }
    const RunResult result = run();
    EXPECT_EQ(result.error, nullptr);
    EXPECT_EQ(result.unwritten, 0);
    EXPECT_EQ(result.shown.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(read_text(outside() + "/" + std::to_string(i)), "keep me");
        EXPECT_FALSE(fs::is_symlink(dst() + "/" + names[i]));
        EXPECT_TRUE(said(result, names[i] + ": a link stood at this name; it was replaced, "
                                            "not followed"));
    }
    EXPECT_EQ(read_text(dst() + "/pic/p000.jpg"), read_text(src() + "/p000.jpg"));
    EXPECT_TRUE(hostile::decodes(dst() + "/prev/p002.jpg"));
}

namespace {

// The swap between decode and copy: after p001.jpg is decoded its path is
// made to lead to a private picture (a link to it, or the file itself put
// in its place), which must never reach the gallery.
std::string swapPath;
std::string privatePath;
bool swapByLink = true;

int load_then_swap_for_private(int source, const char *path, RowSink &sink,
                               const LoadHintRule *rule) {
    const int result = load_open_picture_rows(source, path, sink, rule);
    if (result == 0 && swapPath == path) {
        fs::remove(path);
        if (swapByLink) {
            fs::create_symlink(privatePath, path);
        } else {
            fs::copy_file(privatePath, path);
        }
    }
    return result;
}

}  // namespace

TEST_F(SafeRun, ASourceSwappedForAPrivateFileAfterItsDecodeIsNeverCopied) {
    privatePath = outside() + "/private.jpg";
    for (const bool byLink : {true, false}) {
        SCOPED_TRACE(byLink ? "link" : "file");
        fs::remove_all(dst());
        fs::create_directory(dst());
        fs::remove(src() + "/p001.jpg");
        hostile::write_jpeg_picture(src() + "/p001.jpg", 24, 16, 1);
        hostile::write_jpeg_picture(privatePath, 24, 16, 99);
        fs::permissions(privatePath, fs::perms::owner_read | fs::perms::owner_write);
        swapPath = src() + "/p001.jpg";
        swapByLink = byLink;
        PicturePipeline pipeline;
        pipeline.loadRows = load_then_swap_for_private;
        const RunResult result = run(&pipeline);
        EXPECT_EQ(result.error, nullptr);
        ASSERT_EQ(result.shown.size(), 1u);
        EXPECT_EQ(result.shown[0], interface_text(Text::kCannotFindSource));
        EXPECT_FALSE(fs::exists(dst() + "/pic/p001.jpg"));
        const std::string secret = read_text(privatePath);
        for (const auto &entry : fs::recursive_directory_iterator(dst())) {
            if (entry.is_regular_file()) {
                EXPECT_NE(read_text(entry.path().string()), secret) << entry.path();
            }
        }
        EXPECT_EQ(read_text(dst() + "/pic/p002.jpg"), read_text(src() + "/p002.jpg"));
    }
}

// While one run holds the destination a second one refuses at once, naming
// it, and touches none of the first one's files; once the first has gone
// the next run removes what it left under temporary names.
TEST_F(SafeRun, ASecondRunIntoTheSameDestinationRefusesAtOnce) {
    OutputFolder first;
    Failure failure;
    ASSERT_EQ(open_destination(dst(), first, failure), DestinationStatus::opened);
    const std::string inFlight = dst() + "/.tessarine-tmp-Fl1ght";
    write_text(inFlight, "the first run's page");
    const RunResult refused = run();
    EXPECT_EQ(refused.error, interface_text(Text::kCouldNotLock));
    EXPECT_EQ(refused.errorFile, dst());
    EXPECT_EQ(read_text(inFlight), "the first run's page");
    EXPECT_EQ(raw_names(dst()).size(), 1u);
    first.descriptor.reset();
    EXPECT_EQ(run().error, nullptr);
    EXPECT_FALSE(fs::exists(inFlight));
    EXPECT_TRUE(fs::exists(dst() + "/index.html"));
}

// Another run's destination may not be this run's picture folder either:
// the nested run refuses rather than clear the other's temporary files.
TEST_F(SafeRun, AnOutputFolderHeldByAnotherRunEndsThisOne) {
    fs::create_directory(dst() + "/pic");
    OutputFolder other;
    Failure failure;
    ASSERT_EQ(open_destination(dst() + "/pic", other, failure), DestinationStatus::opened);
    write_text(dst() + "/pic/.tessarine-tmp-0ther1", "");
    const RunResult refused = run();
    EXPECT_EQ(refused.error, interface_text(Text::kCouldNotLock));
    EXPECT_EQ(refused.errorFile, "pic");
    EXPECT_TRUE(fs::exists(dst() + "/pic/.tessarine-tmp-0ther1"));
}

// Leftovers of a killed run go from the destination and both output
// folders; a temporary name in the source folder, or a user's file that
// only looks alike, stays.
TEST_F(SafeRun, LeftoversAreRemovedFromTheOutputFoldersOnly) {
    fs::create_directory(dst() + "/pic");
    fs::create_directory(dst() + "/prev");
    for (const char *folder : {"", "/pic", "/prev"}) {
        write_text(dst() + folder + "/.tessarine-tmp-K1lled", "cut");
    }
    write_text(src() + "/.tessarine-tmp-S0urce", "not ours to remove");
    write_text(dst() + "/.tessarine-tmp-users", "a user's file");
    const hostile::TreeRecord source = hostile::record_tree(src());
    EXPECT_EQ(run().error, nullptr);
    for (const char *folder : {"", "/pic", "/prev"}) {
        EXPECT_FALSE(holds_temporary(dst() + folder)) << folder;
    }
    EXPECT_TRUE(fs::exists(dst() + "/.tessarine-tmp-users"));
    EXPECT_EQ(hostile::tree_difference(source, hostile::record_tree(src())), "");
    EXPECT_TRUE(fs::exists(dst() + "/pic/p002.jpg"));
}

namespace {

// Lists the source at each decode of a run whose destination is the
// source: the run's own files then stand under temporary names in it.
std::string listedFolder;
bool listingShowedTemporary = false;
bool folderHeldTemporary = false;

int load_and_list(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    for (const DirectoryEntry &entry : list_plain_files(listedFolder, false)) {
        listingShowedTemporary = listingShowedTemporary || is_temporary_output_name(entry.name);
    }
    DIR *folder = ::opendir(listedFolder.c_str());
    while (const dirent *entry = folder != nullptr ? ::readdir(folder) : nullptr) {
        folderHeldTemporary = folderHeldTemporary || is_temporary_output_name(entry->d_name);
    }
    if (folder != nullptr) {
        ::closedir(folder);
    }
    return load_open_picture_rows(source, path, sink, rule);
}

}  // namespace

TEST_F(SafeRun, ASourceThatIsTheDestinationNeverListsTemporaryFiles) {
    listedFolder = src();
    listingShowedTemporary = false;
    folderHeldTemporary = false;
    PicturePipeline pipeline;
    pipeline.loadRows = load_and_list;
    GallerySettings settings = hostile::settings_for(src(), src());
    FileList list = hostile::list_of_directory(settings);
    const RunResult result = hostile::run_worker(settings, list, {}, &pipeline, 60);
    EXPECT_EQ(result.error, nullptr);
    EXPECT_TRUE(folderHeldTemporary) << "the open index page stands under a temporary name";
    EXPECT_FALSE(listingShowedTemporary);
    EXPECT_FALSE(holds_temporary(src()));
    EXPECT_TRUE(read_text(src() + "/index.html").ends_with("</html>\n"));
}
