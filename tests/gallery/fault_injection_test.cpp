// SPDX-License-Identifier: GPL-3.0-or-later
// The worker against a hostile file system: a destination that fills up or
// turns read-only during the run, sources that vanish or turn into FIFOs,
// devices and link loops, huge folders and names of every byte. Every run
// must end, with the message the situation calls for or none, leave every
// source byte as it was and write nothing outside the destination.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "codecs/loader.h"
#include "gallery/interface_texts.h"
#include "gallery_test_support.h"
#include "hostile_tree.h"

namespace fs = std::filesystem;
using gallery_test::ScratchDir;
using namespace hostile;

namespace {

constexpr const char *kCannotWrite = "Cannot write desantion file!";
constexpr const char *kCannotFind = "Cannot find source file!";

void write_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A scratch folder holding src/ and dst/, checked at the end: the source
// tree must be as recorded and nothing but src/ and dst/ may be in it.
class FaultRun : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(source());
        fs::create_directory(destination());
    }
    std::string source() const { return scratch / "src"; }
    std::string destination() const { return scratch / "dst"; }
    void recordSource() { sourceBefore = record_tree(source()); }

    // The checks every run ends with.
    void expectNothingLostOrStray() {
        const TreeRecord after = record_tree(source());
        EXPECT_TRUE(after == sourceBefore)
            << "source changed:" << tree_difference(sourceBefore, after);
        for (const auto &entry : fs::directory_iterator(scratch.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "src" || name == "dst") << "written outside: " << name;
        }
    }

    ScratchDir scratch;
    TreeRecord sourceBefore;
};

// Mounts a tmpfs of `kilobytes` at `path`; false when this process may not.
bool mount_small_tmpfs(const std::string &path, int kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    return ::mount("tessarine-test", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Unmounts whatever the test mounted at `path` when it goes out of scope.
struct MountGuard {
    std::string path;
    int layers = 0;
    ~MountGuard() {
        for (; layers > 0; --layers) {
            ::umount2(path.c_str(), MNT_DETACH);
        }
    }
};

void add_pictures(const std::string &folder, int count, int width, int height) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%03d.jpg", i);
        write_jpeg_picture(folder + "/" + name, width, height, static_cast<unsigned>(i));
    }
}

bool only_messages(const RunResult &run, const char *text) {
    for (const std::string &shown : run.shown) {
        if (shown != text) {
            return false;
        }
    }
    return true;
}

// Copies and re-encodes onto a file system that fills up part way: copies
// that do not fit are reported and removed, re-encoded pictures,
// thumbnails and picture pages that do not fit are removed, and an index
// page cut short ends the run with "Cannot create file!".
TEST_F(FaultRun, ADestinationThatFillsUpKeepsNoHalfWrittenFile) {
    add_pictures(source(), 24, 96, 64);
    recordSource();
    struct Case {
        int copy, jobs, columns;
    };
    // Two by two pages, and one page for all: cut at a page break or at the end.
    for (const Case &c : {Case{1, 1, 2}, {0, 1, 2}, {1, 4, 2}, {0, 4, 2}, {1, 1, 5}, {0, 4, 5}}) {
        const int copy = c.copy;
        const int jobs = c.jobs;
        SCOPED_TRACE(copy ? "copied pictures" : "re-encoded pictures");
        SCOPED_TRACE("jobs " + std::to_string(jobs) + ", columns " + std::to_string(c.columns));
        fs::create_directories(destination());
        MountGuard mounted{destination()};
        if (!mount_small_tmpfs(destination(), 96)) {
            GTEST_SKIP()
                << "cannot mount a small tmpfs here (needs root): the full disk is not tried";
        }
        mounted.layers = 1;
        GallerySettings settings = settings_for(source(), destination());
        settings.tJpeg = copy == 1 ? PictureFiles::kAsLoaded : PictureFiles::kReencoded;
        settings.tPreviewWidth = 40;
        settings.tPreviewHeight = 30;
        settings.picsColumns = c.columns;
        settings.tColumnsOnPage = c.columns;
        FileList list = list_of_directory(settings);
        const RunResult run = run_worker(settings, list, {}, nullptr, 600, jobs);
        EXPECT_EQ(run.isWorkingAtEnd, 0);
        if (run.error != nullptr) {
            EXPECT_STREQ(run.error, "Cannot create file!");
        } else {
            EXPECT_EQ(run.finished, 24);
        }
        EXPECT_TRUE(only_messages(run, kCannotWrite));
        // 24 copies of ~8 KB cannot fit in 96 KB: the full disk never passes
        // silently, whichever write meets it first.
        if (copy == 1) {
            EXPECT_TRUE(!run.shown.empty() || run.error != nullptr);
        }
        // An index page the disk cut short is reported; the run stops there.
        for (const std::string &fault : check_destination(settings)) {
            if (!fault.starts_with("cut index page") || run.error == nullptr) {
                ADD_FAILURE() << fault;
            }
        }
    }
    expectNothingLostOrStray();
}

// The destination turns read-only after the third picture (two pictures a
// page): the copies after it are reported, the next index page cannot be
// made and the run ends with "Cannot create file!"; what was written before
// is whole.
TEST_F(FaultRun, ADestinationThatTurnsReadOnlyMidRunEndsWithCannotCreateFile) {
    add_pictures(source(), 10, 32, 24);
    recordSource();
    GallerySettings settings = settings_for(source(), destination());
    settings.picsColumns = 2;
    settings.tColumnsOnPage = 1;
    FileList list = list_of_directory(settings);
    // The run writes through the folders it opened at its start, so a
    // read-only mount laid over the path later would not reach it; the
    // folders' own permissions do. Root ignores those, so the worker's
    // thread (the one picture thread here) gives up root's file rights:
    // a thread's file-system user is its own, and leaving 0 drops them.
    // The sources stay readable to that user.
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    bool madeReadOnly = false;
    const RunResult run = run_worker(settings, list, [&](int done) {
        if (done != 3) {
            return;
        }
        for (const char *sub : {"/pic", "/prev", ""}) {
            fs::permissions(destination() + sub, fs::perms::owner_read | fs::perms::owner_exec);
        }
        if (::geteuid() == 0) {
            ::setfsuid(65534);
        }
        madeReadOnly = ::geteuid() != 0 || ::setfsuid(static_cast<uid_t>(-1)) == 65534;
    });
    for (const char *sub : {"", "/pic", "/prev"}) {
        fs::permissions(destination() + sub, fs::perms::owner_all);
    }
    if (!madeReadOnly) {
        GTEST_SKIP() << "running as root without the right to change the file-system user: "
                        "permissions would not hold, so the read-only destination is not tried";
    }
    EXPECT_EQ(run.isWorkingAtEnd, 0);
    EXPECT_STREQ(run.error, "Cannot create file!");
    EXPECT_EQ(run.finished, 4);
    // The fourth picture's thumbnail, copy and page, each said; then the
    // third's page, written again to lead past the fourth when the run
    // ends, which the read-only folder refuses too.
    ASSERT_EQ(run.shown.size(), 4u);
    for (const std::string &shown : run.shown) {
        EXPECT_EQ(shown, kCannotWrite);
    }
    // A file begun before the folder turned read-only cannot be removed
    // from it: at most one stays under its temporary name, which the next
    // run clears.
    int leftTemporary = 0;
    for (const std::string &fault : check_destination(settings)) {
        if (fault.starts_with("cut picture .tessarine-tmp-")) {
            ++leftTemporary;
        } else {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_LE(leftTemporary, 1);
    for (const char *name : {"p000.jpg", "p001.jpg", "p002.jpg"}) {
        EXPECT_TRUE(fs::exists(destination() + "/pic/" + name)) << name;
        EXPECT_TRUE(decodes(destination() + "/prev/" + name)) << name;
    }
    EXPECT_FALSE(fs::exists(destination() + "/pic/p003.jpg"));
    expectNothingLostOrStray();
}

// Sources that change under the running worker: one removed, one replaced
// by a FIFO, one by a link to an endless device, one by a link loop, one
// cut to half its size. Each gets no files and no message (or a copy of
// what it now holds); none hangs the run.
TEST_F(FaultRun, SourcesChangedDuringTheRunAreSkippedWithoutHanging) {
    add_pictures(source(), 8, 32, 24);
    GallerySettings settings = settings_for(source(), destination());
    FileList list = list_of_directory(settings);
    const std::string src = source();
    const RunResult run = run_worker(settings, list, [&](int done) {
        if (done != 1) {
            return;
        }
        fs::remove(src + "/p002.jpg");
        fs::remove(src + "/p003.jpg");
        ASSERT_EQ(::mkfifo((src + "/p003.jpg").c_str(), 0644), 0);
        fs::remove(src + "/p004.jpg");
        fs::create_symlink("/dev/zero", src + "/p004.jpg");
        fs::remove(src + "/p005.jpg");
        fs::create_symlink("p005.jpg", src + "/p005.jpg");
        const std::string half = small_jpeg_bytes().substr(0, small_jpeg_bytes().size() / 2);
        write_bytes(src + "/p006.jpg", half);
        sourceBefore = record_tree(src);
    });
    EXPECT_EQ(run.isWorkingAtEnd, 0);
    EXPECT_EQ(run.error, nullptr);
    EXPECT_EQ(run.finished, 8);
    EXPECT_TRUE(run.shown.empty()) << run.shown.front();
    for (const char *gone : {"p002.jpg", "p003.jpg", "p004.jpg", "p005.jpg"}) {
        EXPECT_FALSE(fs::exists(destination() + "/pic/" + gone)) << gone;
        EXPECT_FALSE(fs::exists(destination() + "/prev/" + gone)) << gone;
    }
    for (const char *kept : {"p000.jpg", "p001.jpg", "p007.jpg"}) {
        EXPECT_TRUE(decodes(destination() + "/prev/" + kept)) << kept;
    }
    for (const std::string &fault : check_destination(settings)) {
        ADD_FAILURE() << fault;
    }
    expectNothingLostOrStray();
}

// The source swapped for a FIFO or an endless device between its decode
// and its copy: the copy refuses it at once with "Cannot find source
// file!" instead of blocking on the FIFO or filling the disk from the device.
int swap_after_load_target = 0;  // 0: FIFO, 1: link to /dev/zero
std::string swap_after_load_path;

int load_then_swap(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    const int result = load_open_picture_rows(source, path, sink, rule);
    if (result == 0 && swap_after_load_path == path) {
        fs::remove(path);
        if (swap_after_load_target == 0) {
            ::mkfifo(path, 0644);
        } else {
            fs::create_symlink("/dev/zero", path);
        }
    }
    return result;
}

TEST_F(FaultRun, ASourceSwappedForAFifoOrDeviceBeforeItsCopyIsRefused) {
    for (const int target : {0, 1}) {
        SCOPED_TRACE(target == 0 ? "FIFO" : "/dev/zero");
        fs::remove_all(source());
        fs::remove_all(destination());
        fs::create_directory(source());
        fs::create_directory(destination());
        add_pictures(source(), 3, 32, 24);
        swap_after_load_target = target;
        swap_after_load_path = source() + "/p001.jpg";
        PicturePipeline pipeline;
        pipeline.loadRows = load_then_swap;
        GallerySettings settings = settings_for(source(), destination());
        FileList list = list_of_directory(settings);
        const RunResult run = run_worker(settings, list, {}, &pipeline, 60);
        EXPECT_EQ(run.error, nullptr);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0], kCannotFind);
        EXPECT_FALSE(fs::exists(destination() + "/pic/p001.jpg"));
        EXPECT_TRUE(fs::exists(destination() + "/pic/p002.jpg"));
    }
}

// Entries that are no pictures and must not be opened as if they were:
// a FIFO, a device, links to endless devices, link loops, a dangling link,
// a folder loop, an empty file, a cut JPEG and a JPEG named like a page.
TEST_F(FaultRun, FifosDevicesAndLinkLoopsAmongThePicturesAreSkipped) {
    add_pictures(source(), 3, 32, 24);
    const std::string src = source();
    ASSERT_EQ(::mkfifo((src + "/fifo.jpg").c_str(), 0644), 0);
    const bool device = ::mknod((src + "/null.jpg").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    fs::create_symlink("/dev/zero", src + "/zero.jpg");
    fs::create_symlink("/dev/urandom", src + "/random.jpg");
    fs::create_symlink("self.jpg", src + "/self.jpg");
    fs::create_symlink("loop-b.jpg", src + "/loop-a.jpg");
    fs::create_symlink("loop-a.jpg", src + "/loop-b.jpg");
    fs::create_symlink("nowhere.jpg", src + "/dangling.jpg");
    fs::create_directory(src + "/folder.jpg");
    fs::create_directory_symlink("..", src + "/folder.jpg/up");
    write_bytes(src + "/empty.jpg", "");
    write_bytes(src + "/cut.jpg", small_jpeg_bytes().substr(0, 40));
    recordSource();
    GallerySettings settings = settings_for(src, destination());
    FileList list = list_of_directory(settings);
    EXPECT_EQ(list.filesInDir, 3 + 9 + (device ? 1 : 0));
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        fs::remove_all(destination());
        fs::create_directory(destination());
        FileList run_list = list_of_directory(settings);
        const RunResult run = run_worker(settings, run_list, {}, nullptr, 120, jobs);
        EXPECT_EQ(run.error, nullptr);
        EXPECT_TRUE(run.shown.empty()) << run.shown.front();
        EXPECT_EQ(run.finished, list.filesInDir);
        std::set<std::string> written;
        for (const auto &entry : fs::directory_iterator(destination() + "/prev")) {
            written.insert(entry.path().filename().string());
        }
        EXPECT_EQ(written, (std::set<std::string>{"p000.jpg", "p001.jpg", "p002.jpg"}));
        for (const std::string &fault : check_destination(settings)) {
            ADD_FAILURE() << fault;
        }
    }
    expectNothingLostOrStray();
}

// A picture named with each byte from 1 to 255 (but "/"): every one gets its
// three files inside the destination, under one-component names (made on
// a pool of picture threads, as the window does).
TEST_F(FaultRun, NamesOfEveryByteStayInsideTheDestination) {
    const std::string &jpeg = small_jpeg_bytes();
    int count = 0;
    for (int byte = 1; byte <= 255; ++byte) {
        if (byte == '/') {
            continue;
        }
        write_bytes(source() + "/" + std::string(1, static_cast<char>(byte)) + ".jpg", jpeg);
        ++count;
    }
    // The names the output rules treat specially, and bytes mixed in one name.
    for (const char *name : {".", "..", "-", " ", "\n", "\r\n", "%2e%2e", "\xff\xfe", "a\x01z"}) {
        write_bytes(source() + "/" + name + "x", jpeg);
        ++count;
    }
    recordSource();
    GallerySettings settings = settings_for(source(), destination());
    FileList list = list_of_directory(settings);
    ASSERT_EQ(list.filesInDir, count);
    const RunResult run = run_worker(settings, list, {}, nullptr, 600, 4);
    EXPECT_EQ(run.error, nullptr);
    EXPECT_TRUE(run.shown.empty()) << run.shown.front();
    int thumbnails = 0;
    int pages = 0;
    for (const auto &entry : fs::recursive_directory_iterator(destination())) {
        const fs::path relative = entry.path().lexically_relative(destination());
        const std::string top = relative.begin()->string();
        EXPECT_TRUE(top == "pic" || top == "prev" || top.ends_with("index.html")) << relative;
        EXPECT_LE(std::distance(relative.begin(), relative.end()), 2) << relative;
        const bool inside = relative.has_parent_path();
        thumbnails += inside && top == "prev" ? 1 : 0;
        pages += inside && top == "pic" && relative.string().ends_with(".html") ? 1 : 0;
    }
    EXPECT_EQ(thumbnails, count);
    EXPECT_EQ(pages, count);
    for (const std::string &fault : check_destination(settings)) {
        ADD_FAILURE() << fault;
    }
    expectNothingLostOrStray();
}

// 20,000 files in one folder: listed, counted, paged and written.
TEST_F(FaultRun, AFolderOfTwentyThousandFilesIsListedAndWrittenWhole) {
    constexpr int kFiles = 20000;
    for (int i = 0; i < kFiles; ++i) {
        gallery_test::write_fake_picture(source() + "/f" + std::to_string(i) + ".jpg", 4, 3);
    }
    GallerySettings settings = settings_for(source(), destination());
    settings.picsColumns = 10;
    settings.tColumnsOnPage = 10;
    FileList list = list_of_directory(settings);
    ASSERT_EQ(list.filesInDir, kFiles);
    EXPECT_EQ(list.database[0].name, "f0.jpg");
    EXPECT_EQ(list.database[kFiles - 1].name, "f19999.jpg");
    const PicturePipeline pipeline = gallery_test::fake_pipeline();
    const RunResult run = run_worker(settings, list, {}, &pipeline);
    EXPECT_EQ(run.error, nullptr);
    EXPECT_EQ(run.finished, kFiles);
    size_t pictures = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(destination() + "/prev")) {
        ++pictures;
    }
    EXPECT_EQ(pictures, static_cast<size_t>(kFiles));
    EXPECT_TRUE(fs::exists(destination() + "/index.html"));
    EXPECT_TRUE(fs::exists(destination() + "/198index.html"));
    EXPECT_FALSE(fs::exists(destination() + "/199index.html"));
}

// A link planted in the destination where an output will go must not
// carry the write to the file it leads to.
TEST_F(FaultRun, LinksPlantedInTheDestinationAreReplacedNotFollowed) {
    add_pictures(source(), 2, 32, 24);
    const std::string outside = scratch / "outside.txt";
    write_bytes(outside, "keep me");
    fs::create_directories(destination() + "/pic");
    fs::create_directories(destination() + "/prev");
    for (const char *link :
         {"/pic/p000.jpg", "/prev/p000.jpg", "/pic/p001.jpg.html", "/index.html"}) {
        fs::create_symlink(outside, destination() + link);
    }
    recordSource();
    GallerySettings settings = settings_for(source(), destination());
    FileList list = list_of_directory(settings);
    const RunResult run = run_worker(settings, list);
    EXPECT_EQ(run.error, nullptr);
    EXPECT_EQ(gallery_test::read_text(outside), "keep me");
    EXPECT_FALSE(fs::is_symlink(destination() + "/pic/p000.jpg"));
    EXPECT_TRUE(decodes(destination() + "/prev/p000.jpg"));
    fs::remove(outside);
    expectNothingLostOrStray();
}

// File comments are outside input too: markup, quotes, bytes that are not
// UTF-8, a zero byte and a 3,000-byte attribute reach the pages escaped and
// cut to 79 bytes.
TEST_F(FaultRun, HostileFileCommentsReachThePagesEscapedAndCut) {
    add_pictures(source(), 4, 32, 24);
    const std::string comments[] = {
        "<script>alert(1)</script>\"&'",
        "caf\xe9 \xff\xfe\n<b>",
        std::string("kept\0<hidden>", 14),
        std::string(3000, '<'),
    };
    for (int i = 0; i < 4; ++i) {
        const std::string path = source() + "/p00" + std::to_string(i) + ".jpg";
        if (::setxattr(path.c_str(), "user.xdg.comment", comments[i].data(), comments[i].size(),
                       0) != 0) {
            GTEST_SKIP() << "this file system keeps no user.xdg.comment attributes";
        }
    }
    recordSource();
    GallerySettings settings = settings_for(source(), destination());
    settings.tPictures = ThumbnailTitles::kWithTitles;
    settings.tCommPage = PictureText::kFilenameAndComment;
    settings.tCommSubpage = PictureText::kFilenameAndComment;
    FileList list = list_of_directory(settings);
    ASSERT_EQ(list.filesInDir, 4);
    EXPECT_EQ(list.database[2].comment, "kept");
    EXPECT_EQ(list.database[3].comment, std::string(79, '<'));
    const RunResult run = run_worker(settings, list);
    EXPECT_EQ(run.error, nullptr);
    const std::string index = gallery_test::read_text(destination() + "/index.html");
    const std::string page = gallery_test::read_text(destination() + "/pic/p000.jpg.html");
    for (const std::string &html : {index, page}) {
        EXPECT_EQ(html.find("<script>"), std::string::npos);
        EXPECT_EQ(html.find("<hidden>"), std::string::npos);
        EXPECT_EQ(html.find("<<"), std::string::npos);
    }
    EXPECT_NE(index.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&amp;"), std::string::npos);
    EXPECT_NE(index.find("caf&#233; &#255;&#254;"), std::string::npos);
    for (const unsigned char c : index) {
        EXPECT_LT(c, 0x80) << "a raw byte of a comment reached the page";
    }
    expectNothingLostOrStray();
}

}  // namespace
