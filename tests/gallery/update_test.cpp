// SPDX-License-Identifier: GPL-3.0-or-later
// Updates against full runs: after every kind of change the updated gallery
// must be the tree a full run makes into an empty destination, with only
// the changed pictures made again, unchanged pages left with their times,
// and nothing removed that the earlier run did not write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "file/directory_scan.h"
#include "file/safe_output.h"
#include "gallery/interface_texts.h"
#include "gallery/update/update_manifest.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::ScratchDir;
using gallery_test::tree_of;
using gallery_test::write_fake_picture;
using gallery_test::write_text;

namespace {

// Decodes of the stand-in pipeline, and a kill of the process at the
// `killAt`-th file or page step (0: never), for the interrupted runs.
std::atomic<int> decodes{0};
std::atomic<int> steps{0};
int killAt = 0;

PicturePipeline base_pipeline() {
    static const PicturePipeline pipeline = gallery_test::fake_pipeline();
    return pipeline;
}

void step() {
    if (++steps == killAt) {
        ::_exit(0);
    }
}

int counting_load(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    ++decodes;
    return gallery_test::fake_load_rows(source, path, sink, rule);
}

std::optional<Failure> stepping_write(const unsigned char *data, std::FILE *file, const char *path,
                                      int quality, int width, int height) {
    step();
    return base_pipeline().writeJpeg(data, file, path, quality, width, height);
}

std::optional<CopyRefusal> stepping_copy(int source, const char *path, int target) {
    step();
    return base_pipeline().copyFile(source, path, target);
}

PicturePipeline counting_pipeline() {
    PicturePipeline pipeline = base_pipeline();
    pipeline.loadRows = counting_load;
    pipeline.writeJpeg = stepping_write;
    pipeline.copyFile = stepping_copy;
    return pipeline;
}

// What one run did.
struct RunResult {
    int decoded = 0;
    int made = 0;
    int removed = 0;
    int notWritten = -1;
    int written = 0;
    std::vector<std::string> kept;  // told as changed since the last run
    int keptCount = 0;
    std::vector<WorkerMessage> messages;
    const char *error = nullptr;
};

// Runs the worker over every plain file of settings.tSrcName.
RunResult run(GallerySettings settings, int jobs = 1) {
    std::vector<std::string> names;
    for (const DirectoryEntry &entry : list_plain_files(settings.tSrcName, false)) {
        names.push_back(entry.name);
    }
    FileList list = gallery_test::make_list(settings, names);
    GenerationState state;
    state.jobs = jobs;
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    RunResult result;
    state.showMessage = [&](const WorkerMessage &message) { result.messages.push_back(message); };
    state.noteKept = [&](const std::string &file) { result.kept.push_back(file); };
    state.onProgress = [&] {
        if (state.tIsWorking == 1) {
            step();
        }
    };
    decodes = 0;
    Generate(settings, list, state, counting_pipeline());
    result.decoded = decodes;
    result.made = state.counts.picturesMade;
    result.removed = state.counts.filesRemoved;
    result.notWritten = state.counts.filesNotWritten;
    result.written = state.counts.picturesWritten;
    result.keptCount = state.counts.filesKept;
    result.error = state.errorString;
    return result;
}

// The gallery of `root` without the update record, to compare with a full
// run's.
std::map<std::string, std::string> gallery_of(const std::string &root) {
    auto tree = tree_of(root);
    tree.erase(std::string(kManifestName));
    tree.erase(std::string(kJournalName));
    return tree;
}

// The stamp of the file at `path` as the record keeps it.
FileStamp stamp_of(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return file_stamp(info);
}

bool exists(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The stamp of every regular file under `root`, by its relative path: a
// file written again takes a new inode, as it is renamed into place.
std::map<std::string, FileStamp> stamps_under(const std::string &root) {
    std::map<std::string, FileStamp> stamps;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            stamps[fs::relative(entry.path(), root).string()] = stamp_of(entry.path());
        }
    }
    return stamps;
}

class Update : public testing::Test {
  protected:
    void SetUp() override {
        killAt = 0;
        steps = 0;
        fs::create_directory(src());
        fs::create_directory(dst());
        for (int i = 1; i <= 5; ++i) {
            write_fake_picture(src() + "/p" + std::to_string(i) + ".jpg", 40 + i, 30);
        }
        write_text(src() + "/readme.txt", "not a picture");
    }

  public:
    std::string src() const { return scratch / "src"; }
    std::string dst() const { return scratch / "dst"; }
    std::string fresh() const { return scratch / "fresh"; }
    GallerySettings settings_for(const std::string &destination, bool update) const {
        GallerySettings settings;
        settings.tSrcName = src();
        settings.tDstName = destination;
        settings.tJpeg = PictureFiles::kAsLoaded;
        settings.picsColumns = 2;
        settings.tColumnsOnPage = 1;  // two pictures a page: several pages
        settings.update = update;
        return settings;
    }
    // A full run with `settings` into an empty folder, as the update's
    // result should be.
    std::map<std::string, std::string> full_run(GallerySettings settings) {
        fs::remove_all(fresh());
        fs::create_directory(fresh());
        settings.tDstName = fresh();
        settings.update = false;
        EXPECT_EQ(run(settings).error, nullptr);
        return tree_of(fresh());
    }

    ScratchDir scratch;
};

TEST_F(Update, EveryChangeEndsInTheTreeOfAFullRun) {
    struct Case {
        const char *change;
        std::function<void(Update &, GallerySettings &)> apply;
        int decoded;  // sources decoded by the update
    };
    const Case cases[] = {
        {"nothing", [](Update &, GallerySettings &) {}, 0},
        {"added",
         [](Update &t, GallerySettings &) { write_fake_picture(t.src() + "/p6.jpg", 9, 9); }, 1},
        {"removed", [](Update &t, GallerySettings &) { fs::remove(t.src() + "/p2.jpg"); }, 0},
        {"three removed, pages fewer",
         [](Update &t, GallerySettings &) {
             for (const char *name : {"/p1.jpg", "/p2.jpg", "/p3.jpg"}) {
                 fs::remove(t.src() + name);
             }
         },
         0},
        {"changed, same size",
         [](Update &t, GallerySettings &) { write_fake_picture(t.src() + "/p3.jpg", 34, 30); }, 1},
        {"renamed",
         [](Update &t, GallerySettings &) { fs::rename(t.src() + "/p4.jpg", t.src() + "/q4.jpg"); },
         1},
        {"touched, bytes the same",
         [](Update &t, GallerySettings &) {
             const fs::path path = t.src() + "/p5.jpg";
             fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(5));
         },
         1},
        {"thumbnail deleted by hand",
         [](Update &t, GallerySettings &) { fs::remove(t.dst() + "/prev/p1.jpg"); }, 1},
        {"picture cut by hand",
         [](Update &t, GallerySettings &) { write_text(t.dst() + "/pic/p2.jpg", "PIC"); }, 1},
        {"picture page deleted by hand",
         [](Update &t, GallerySettings &) { fs::remove(t.dst() + "/pic/p2.jpg.html"); }, 0},
        {"thumbnail size changed", [](Update &, GallerySettings &s) { s.tPreviewWidth = 20; }, 6},
        {"pictures re-encoded",
         [](Update &, GallerySettings &s) { s.tJpeg = PictureFiles::kReencoded; }, 6},
        {"page colours changed",
         [](Update &, GallerySettings &s) {
             s.col1 = {1, 2, 3};
         },
         0},
        {"picture folder renamed", [](Update &, GallerySettings &s) { s.tPictureDir = "photos"; },
         5},
    };
    for (const auto &[style, styleName] :
         {std::pair{PageStyle::kClassic, "classic"}, std::pair{PageStyle::kModern, "modern"}})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(styleName) + ", " + c.change);
            fs::remove_all(src());
            fs::remove_all(dst());
            SetUp();
            GallerySettings settings = settings_for(dst(), true);
            settings.pageStyle = style;
            ASSERT_EQ(run(settings).error, nullptr);
            ASSERT_TRUE(exists(dst() + "/" + std::string(kManifestName)));
            c.apply(*this, settings);
            const RunResult update = run(settings);
            EXPECT_EQ(update.error, nullptr);
            EXPECT_EQ(update.decoded, c.decoded);
            EXPECT_TRUE(update.messages.empty());
            EXPECT_FALSE(exists(dst() + "/" + std::string(kJournalName)));
            auto expected = full_run(settings);
            if (std::string(c.change) == "picture folder renamed") {
                // The old folder is no output place of this run: its files stay.
                auto got = gallery_of(dst());
                for (auto at = got.begin(); at != got.end();) {
                    at = at->first.rfind("pic", 0) == 0 ? got.erase(at) : std::next(at);
                }
                EXPECT_EQ(got, expected);
                continue;
            }
            EXPECT_EQ(gallery_of(dst()), expected);
        }
}

TEST_F(Update, OnlyTheChangedPicturesAndThePagesThatChangeAreWrittenAgain) {
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    const std::map<std::string, FileStamp> before = stamps_under(dst());
    // p3 changes its size (its pages stay the same); p6 takes the place of
    // readme.txt on the last page, and p5's page gets its "Next".
    write_fake_picture(src() + "/p3.jpg", 143, 30);
    write_fake_picture(src() + "/p6.jpg", 46, 30);
    fs::remove(src() + "/readme.txt");
    const RunResult update = run(settings);
    EXPECT_EQ(update.decoded, 2);
    EXPECT_EQ(update.made, 2);
    EXPECT_EQ(update.written, 6);
    std::vector<std::string> rewritten;
    for (const auto &[name, stamp] : stamps_under(dst())) {
        const auto earlier = before.find(name);
        if (earlier == before.end() || !(earlier->second == stamp)) {
            rewritten.push_back(name);
        }
    }
    const std::vector<std::string> expected = {
        std::string(kManifestName), "1index.html", "pic/p3.jpg",  "pic/p5.jpg.html", "pic/p6.jpg",
        "pic/p6.jpg.html",          "prev/p3.jpg", "prev/p6.jpg",
    };
    EXPECT_EQ(rewritten, expected);
    EXPECT_EQ(gallery_of(dst()), full_run(settings));
}

TEST_F(Update, TheRecordHoldsWhatALaterRunNeedsWithoutOpeningTheSources) {
    ASSERT_EQ(run(settings_for(dst(), true)).error, nullptr);
    Manifest record;
    ASSERT_EQ(parse_manifest(read_text(dst() + "/" + std::string(kManifestName)), record),
              ManifestRead::read);
    ASSERT_EQ(record.entries.size(), 6U);
    const ManifestEntry &first = record.entries[0];
    EXPECT_EQ(first.source, src() + "/p1.jpg");
    EXPECT_EQ(first.stamp, stamp_source(src() + "/p1.jpg").value());
    EXPECT_EQ(first.outcome, RecordedOutcome::written);
    EXPECT_EQ(first.shown.full.width, 41);
    EXPECT_EQ(first.shown.full.height, 30);
    const std::vector<RecordedFile> files = {
        {"prev/p1.jpg", stamp_of(dst() + "/prev/p1.jpg"), RecordedRole::made},
        {"pic/p1.jpg", stamp_of(dst() + "/pic/p1.jpg"), RecordedRole::made},
        {"pic/p1.jpg.html", stamp_of(dst() + "/pic/p1.jpg.html"), RecordedRole::page},
    };
    EXPECT_EQ(first.files, files);
    EXPECT_EQ(first.files[1].stamp.size, 9U);
    const ManifestEntry &readme = record.entries[5];
    EXPECT_EQ(readme.outcome, RecordedOutcome::skipped);
    EXPECT_EQ(readme.skipped, SkipReason::not_a_picture);
    EXPECT_TRUE(readme.files.empty());
    std::vector<std::string> shared;
    for (const RecordedFile &file : record.shared) {
        shared.push_back(file.path);
    }
    EXPECT_EQ(shared, (std::vector<std::string>{"0index.html", "1index.html", "index.html"}));
}

TEST_F(Update, APlainRunKeepsNoRecordButAnEarlierRecordHearsOfItsFiles) {
    GallerySettings plain = settings_for(dst(), false);
    ASSERT_EQ(run(plain).error, nullptr);
    EXPECT_EQ(gallery_of(dst()), tree_of(dst())) << "a plain run wrote a record";

    // An update, then a plain run with other thumbnails over it: the record
    // must not take the plain run's thumbnails for its own.
    GallerySettings update = settings_for(dst(), true);
    ASSERT_EQ(run(update).error, nullptr);
    plain.tPreviewWidth = 41;
    ASSERT_EQ(run(plain).error, nullptr);
    EXPECT_TRUE(exists(dst() + "/" + std::string(kJournalName)));
    EXPECT_EQ(run(update).decoded, 5);
    EXPECT_EQ(gallery_of(dst()), full_run(update));
}

// FIFOs put at page names between two updates: the update's look at the
// standing pages must not wait in their open. Should it wait, a helper
// opens their other ends after a few seconds, so that the test fails
// instead of hanging.
TEST_F(Update, AFifoAtAPageNameDoesNotHoldTheRun) {
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    const std::vector<std::string> fifos = {dst() + "/index.html", dst() + "/pic/p1.jpg.html"};
    for (const std::string &path : fifos) {
        ASSERT_EQ(::unlink(path.c_str()), 0) << path;
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    }
    std::atomic<bool> done{false};
    std::atomic<int> released{0};
    std::thread unblocker([&] {
        for (int tick = 0; !done && tick < 600; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (tick < 500) {
                continue;  // five seconds before it looks
            }
            for (const std::string &path : fifos) {
                // Succeeds only while a reader has the FIFO open.
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ++released;
                    ::close(fd);
                }
            }
        }
    });
    const RunResult result = run(settings);
    done = true;
    unblocker.join();
    EXPECT_EQ(released, 0) << "the run waited in the open of a FIFO";
    EXPECT_EQ(result.error, nullptr);
    EXPECT_EQ(gallery_of(dst()), full_run(settings));
}

TEST_F(Update, TheRecordIsNoSourceWhereTheDestinationIsTheSource) {
    GallerySettings settings = settings_for(src(), true);
    settings.tColumnsOnPage = 5;  // one index page, a source of the next run
    ASSERT_EQ(run(settings).error, nullptr);
    write_text(src() + "/" + std::string(kJournalName), journal_header());
    for (const DirectoryEntry &entry : list_plain_files(src(), false)) {
        EXPECT_FALSE(is_run_record_name(entry.name)) << entry.name;
    }
    ASSERT_EQ(run(settings).error, nullptr);
    const RunResult third = run(settings);
    EXPECT_EQ(third.made, 0);
    EXPECT_EQ(third.removed, 0);
    EXPECT_EQ(third.written, 5);
}

// Without a record it can trust the update makes everything, removes
// nothing and counts the files in the output folders it did not write.
TEST_F(Update, AMissingDamagedOrForeignRecordMeansAFullRunThatRemovesNothing) {
    struct Case {
        const char *record;  // nullptr: none
        bool warned;
    };
    const Case cases[] = {
        {nullptr, false},
        {"tessarine-manifest 2\nfingerprint x\nsource", true},
        {"garbage\n", true},
        {"tessarine-manifest 7\nanything\n", false},
        // The older format, which kept sizes alone: a file is never
        // removed on its size, so it is trusted for nothing.
        {"older", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record ? c.record : "none");
        fs::remove_all(src());
        fs::remove_all(dst());
        SetUp();
        const GallerySettings settings = settings_for(dst(), true);
        ASSERT_EQ(run(settings).error, nullptr);
        fs::remove(src() + "/p1.jpg");  // its three files are left over
        const std::string record = dst() + "/" + std::string(kManifestName);
        if (c.record != nullptr && std::string(c.record) == "older") {
            const auto size = [&](const char *file) {
                return std::to_string(fs::file_size(dst() + "/" + file));
            };
            std::string older = "tessarine-manifest 1\nfingerprint x\nsource ";
            older += src() + "/p1.jpg 1 1 1 1 1 written 41 30 0 0 0 - - 0 %00\n";
            older += "file made " + size("prev/p1.jpg") + " prev/p1.jpg\n";
            older += "file made " + size("pic/p1.jpg") + " pic/p1.jpg\n";
            older += "file page " + size("pic/p1.jpg.html") + " pic/p1.jpg.html\nend 1 3\n";
            write_text(record, older);
        } else if (c.record != nullptr) {
            write_text(record, c.record);
        } else {
            fs::remove(record);
        }
        const RunResult update = run(settings);
        EXPECT_EQ(update.decoded, 5) << "4 pictures and readme.txt";
        EXPECT_EQ(update.removed, 0);
        EXPECT_EQ(update.notWritten, 3);
        EXPECT_TRUE(exists(dst() + "/prev/p1.jpg"));
        ASSERT_EQ(update.messages.size(), c.warned ? 1U : 0U);
        if (c.warned) {
            EXPECT_STREQ(update.messages[0].text, interface_text(Text::kUpdateRecordDamaged));
            EXPECT_EQ(update.messages[0].file, std::string(kManifestName));
        }
        // The record written now names this run's files only: the next
        // update trusts it, and still leaves the unlisted ones alone.
        const RunResult next = run(settings);
        EXPECT_EQ(next.decoded, 0);
        EXPECT_EQ(next.removed, 0);
        EXPECT_EQ(next.notWritten, -1);
        EXPECT_TRUE(exists(dst() + "/pic/p1.jpg.html"));
    }
}

// A record written by hand names files outside the destination's outputs:
// none of them is removed, whatever the record says.
TEST_F(Update, AHandWrittenRecordRemovesNothingButTheRunsOwnOutputNames) {
    fs::create_directory(scratch / "outside");
    write_text(scratch / "outside/keep.jpg", "keep");
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    write_text(dst() + "/notes.txt", "mine");
    fs::create_symlink(scratch / "outside/keep.jpg", dst() + "/pic/link.jpg");
    fs::create_symlink(scratch / "outside", dst() + "/linked");
    fs::create_directory(dst() + "/pic/folder.jpg");
    write_text(dst() + "/pic/folder.jpg/inner", "inner");
    const std::string record = dst() + "/" + std::string(kManifestName);
    Manifest manifest;
    ASSERT_EQ(parse_manifest(read_text(record), manifest), ManifestRead::read);
    const std::string outsideAbsolute = scratch / "outside/keep.jpg";
    for (const std::string &path :
         {std::string("../outside/keep.jpg"), outsideAbsolute, std::string("pic/../notes.txt"),
          std::string("notes.txt"), std::string("pic/link.jpg"), std::string("linked/keep.jpg"),
          std::string("pic/folder.jpg"), std::string("pic/./p1.jpg"), std::string("pic//p1.jpg"),
          std::string(".tessarine-journal"), std::string("pic/.tessarine-tmp-abcdef")}) {
        // Each with the stamp of what stands there, so that the names
        // alone keep them.
        const std::string at = path.front() == '/' ? path : dst() + "/" + path;
        struct stat info {};
        const FileStamp stamp = ::stat(at.c_str(), &info) == 0 ? file_stamp(info) : FileStamp{};
        manifest.shared.push_back(RecordedFile{path, stamp, RecordedRole::page});
    }
    write_text(record, format_manifest(manifest));
    const RunResult update = run(settings);
    EXPECT_EQ(update.error, nullptr);
    EXPECT_EQ(update.removed, 0);
    EXPECT_EQ(read_text(scratch / "outside/keep.jpg"), "keep");
    EXPECT_EQ(read_text(dst() + "/notes.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(dst() + "/pic/link.jpg"));
    EXPECT_EQ(read_text(dst() + "/pic/folder.jpg/inner"), "inner");
    EXPECT_TRUE(exists(dst() + "/pic/p1.jpg"));
    EXPECT_EQ(update.keptCount, 0) << "no name the plan could give, nothing counted";
}

// Sources in the picture folder: a record that names one as an output of
// the run never has it removed.
TEST_F(Update, AHandWrittenRecordNeverRemovesASource) {
    GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    settings.tSrcName = dst() + "/pic";
    write_fake_picture(dst() + "/pic/own.jpg", 20, 20);
    const std::string record = dst() + "/" + std::string(kManifestName);
    Manifest manifest;
    ASSERT_EQ(parse_manifest(read_text(record), manifest), ManifestRead::read);
    manifest.shared.push_back(
        RecordedFile{"pic/own.jpg", stamp_of(dst() + "/pic/own.jpg"), RecordedRole::made});
    write_text(record, format_manifest(manifest));
    EXPECT_EQ(run(settings).error, nullptr);
    EXPECT_EQ(read_text(dst() + "/pic/own.jpg"), "PIC 20 20");
}

// A forged record and journal naming files of the user in the output
// folders, under names the plan could give: a record's stamp that does not
// hold (a wrong size, a size no file can have) and journal lines without a
// stamp remove nothing; each file named stays and is counted as kept.
TEST_F(Update, AForgedRecordOrJournalRemovesNoFileOfTheUser) {
    struct Case {
        const char *what;
        std::function<void(Manifest &, std::string &journal, const FileStamp &user)> forge;
        int named;  // user files the forgery names
    };
    const Case cases[] = {
        {"a file made with the wrong size",
         [](Manifest &record, std::string &, FileStamp user) {
             ++user.size;
             record.entries[0].files.push_back({"pic/user.txt", user, RecordedRole::made});
         },
         1},
        {"a file made of 2^64 - 1 bytes",
         [](Manifest &record, std::string &, FileStamp user) {
             user.size = 18446744073709551615ULL;
             record.entries[0].files.push_back({"pic/user.txt", user, RecordedRole::made});
         },
         1},
        {"a shared file of another time",
         [](Manifest &record, std::string &, FileStamp user) {
             user.modifiedNs -= 1;
             record.shared.push_back({"pic/user.txt", user, RecordedRole::page});
         },
         1},
        {"journal lines without stamps",
         [](Manifest &, std::string &journal, const FileStamp &) {
             journal += journal_line("pic/user.txt") + journal_line("2index.html");
         },
         2},
        {"a journal stamp of another size",
         [](Manifest &, std::string &journal, FileStamp user) {
             user.size = 18446744073709551615ULL;
             journal += journal_line("pic/user.txt") + journal_placed_line("pic/user.txt", user);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(src());
        fs::remove_all(dst());
        SetUp();
        const GallerySettings settings = settings_for(dst(), true);
        ASSERT_EQ(run(settings).error, nullptr);
        write_text(dst() + "/pic/user.txt", "mine");
        write_text(dst() + "/2index.html", "my page");
        const std::string recordPath = dst() + "/" + std::string(kManifestName);
        Manifest record;
        ASSERT_EQ(parse_manifest(read_text(recordPath), record), ManifestRead::read);
        std::string journal = journal_header();
        c.forge(record, journal, stamp_of(dst() + "/pic/user.txt"));
        write_text(recordPath, format_manifest(record));
        write_text(dst() + "/" + std::string(kJournalName), journal);
        const RunResult update = run(settings);
        EXPECT_EQ(update.error, nullptr);
        EXPECT_EQ(update.removed, 0);
        EXPECT_EQ(read_text(dst() + "/pic/user.txt"), "mine");
        EXPECT_EQ(read_text(dst() + "/2index.html"), "my page");
        EXPECT_EQ(update.keptCount, c.named);
        EXPECT_EQ(update.kept.size(), static_cast<size_t>(c.named));
        if (!update.kept.empty()) {
            EXPECT_EQ(update.kept.back(), dst() + "/pic/user.txt");
        }
    }
}

// An earlier run's output that was changed since it was written, in its
// bytes or only in its time, stays when its picture leaves the gallery,
// and is counted and named; its unchanged files go.
TEST_F(Update, AnOutputChangedSinceTheLastRunStaysAndIsCounted) {
    const struct {
        const char *what;
        std::function<void(const std::string &path)> change;
    } cases[] = {
        {"rewritten", [](const std::string &path) { write_text(path, "edited by hand"); }},
        {"touched",
         [](const std::string &path) {
             fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(5));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(src());
        fs::remove_all(dst());
        SetUp();
        const GallerySettings settings = settings_for(dst(), true);
        ASSERT_EQ(run(settings).error, nullptr);
        const std::string changed = dst() + "/pic/p2.jpg";
        const std::string bytes = (c.change(changed), read_text(changed));
        fs::remove(src() + "/p2.jpg");
        const RunResult update = run(settings);
        EXPECT_EQ(update.error, nullptr);
        EXPECT_EQ(read_text(changed), bytes);
        EXPECT_FALSE(exists(dst() + "/prev/p2.jpg"));
        EXPECT_FALSE(exists(dst() + "/pic/p2.jpg.html"));
        EXPECT_EQ(update.removed, 2);
        EXPECT_EQ(update.keptCount, 1);
        EXPECT_EQ(update.kept, std::vector<std::string>{changed});
        auto got = gallery_of(dst());
        EXPECT_EQ(got.erase("pic/p2.jpg"), 1U);
        EXPECT_EQ(got, full_run(settings));
        // The next update finds it unlisted: it neither removes nor counts it.
        const RunResult next = run(settings);
        EXPECT_EQ(next.removed, 0);
        EXPECT_EQ(next.keptCount, 0);
        EXPECT_EQ(read_text(changed), bytes);
    }
}

// A run killed at any step (each file made, each picture committed) and
// then updated again ends as a full run would: an update over its own
// record, and a first update into an empty destination.
TEST_F(Update, ARunKilledAtAnyStepIsCompletedByTheNextUpdate) {
    const GallerySettings settings = settings_for(dst(), true);
    const auto change = [&] {
        fs::remove(src() + "/p2.jpg");
        write_fake_picture(src() + "/p3.jpg", 143, 30);
        write_fake_picture(src() + "/p7.jpg", 12, 12);
    };
    for (const bool recorded : {true, false}) {
        int kills = 0;
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE((recorded ? "recorded, killed at step " : "first, killed at step ") +
                         std::to_string(kill));
            fs::remove_all(src());
            fs::remove_all(dst());
            SetUp();
            if (recorded) {
                ASSERT_EQ(run(settings).error, nullptr);
                change();
            }
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                steps = 0;
                killAt = kill;
                run(settings);
                ::_exit(1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 1) {
                break;  // it ended before that step: every step was tried
            }
            ++kills;
            if (!recorded) {
                change();
            }
            EXPECT_EQ(run(settings).error, nullptr);
            EXPECT_EQ(gallery_of(dst()), full_run(settings));
            EXPECT_EQ(run(settings).decoded, 0) << "a second update finds nothing to do";
        }
        EXPECT_GE(kills, 10);
    }
}

// A record written but its journal not yet dropped, as a kill between the
// two leaves it: the journal's files are made again, not trusted.
TEST_F(Update, AJournalBesideAWholeRecordIsTrustedOverIt) {
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    write_text(dst() + "/pic/p4.jpg", "PIC 99 30");  // as if rewritten
    write_text(dst() + "/" + std::string(kJournalName),
               journal_header() + journal_line("pic/p4.jpg") + "put pic/p5");
    const RunResult update = run(settings);
    EXPECT_EQ(update.decoded, 1) << "p4 only: the cut last line names no file";
    EXPECT_EQ(gallery_of(dst()), full_run(settings));
}

TEST_F(Update, AnAbortedUpdateIsCompletedByTheNext) {
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings).error, nullptr);
    fs::remove(src() + "/p5.jpg");
    write_fake_picture(src() + "/p1.jpg", 140, 30);
    write_fake_picture(src() + "/p2.jpg", 140, 30);
    {
        GallerySettings s = settings;
        std::vector<std::string> names;
        for (const DirectoryEntry &entry : list_plain_files(s.tSrcName, false)) {
            names.push_back(entry.name);
        }
        FileList list = gallery_test::make_list(s, names);
        GenerationState state;
        state.pages = compute_pages(list.filesInDir, s.picsColumns, s.tColumnsOnPage);
        state.onProgress = [&] {
            if (state.fileNr >= 0) {
                state.tQuit = 1;
            }
        };
        Generate(s, list, state, counting_pipeline());
        ASSERT_EQ(state.tQuit, 1);
    }
    EXPECT_TRUE(exists(dst() + "/prev/p5.jpg")) << "an aborted run removes nothing";
    const RunResult update = run(settings);
    EXPECT_EQ(update.decoded, 2) << "p2, and p1: made before the abort, named in the journal";
    EXPECT_EQ(gallery_of(dst()), full_run(settings));
}

TEST_F(Update, PictureThreadsGiveTheSameUpdate) {
    const GallerySettings settings = settings_for(dst(), true);
    ASSERT_EQ(run(settings, 4).error, nullptr);
    write_fake_picture(src() + "/p2.jpg", 142, 30);
    fs::remove(src() + "/p4.jpg");
    const RunResult update = run(settings, 4);
    EXPECT_EQ(update.decoded, 1);
    EXPECT_EQ(gallery_of(dst()), full_run(settings));
}

}  // namespace

namespace {

// Albums keep a record each; an album whose folder left the source goes
// with everything its records name, and a folder keeps what they do not.
TEST_F(Update, AnAlbumThatLeftTheSourceGoesButWhatItsRecordsDoNotName) {
    for (const char *folder : {"/a", "/b", "/b/deep"}) {
        fs::create_directory(src() + folder);
        write_fake_picture(src() + folder + "/x.jpg", 30, 20);
        write_fake_picture(src() + folder + "/y.jpg", 20, 30);
    }
    GallerySettings settings = settings_for(dst(), true);
    settings.includeSubfolders = true;
    ASSERT_EQ(run(settings).error, nullptr);
    ASSERT_TRUE(exists(dst() + "/b/deep/" + std::string(kManifestName)));
    write_text(dst() + "/a/notes.txt", "mine");
    fs::remove_all(src() + "/b");
    const RunResult update = run(settings);
    EXPECT_EQ(update.decoded, 0);
    EXPECT_FALSE(exists(dst() + "/b"));
    auto expected = full_run(settings);
    auto got = gallery_of(dst());
    got.erase("a/" + std::string(kManifestName));
    EXPECT_EQ(got.erase("a/notes.txt"), 1U);
    EXPECT_EQ(got, expected);

    // Without sub-folders the albums' files go, the user's file and its
    // folder stay.
    settings.includeSubfolders = false;
    ASSERT_EQ(run(settings).error, nullptr);
    EXPECT_EQ(read_text(dst() + "/a/notes.txt"), "mine");
    EXPECT_FALSE(exists(dst() + "/a/pic"));
    got = gallery_of(dst());
    EXPECT_EQ(got.erase("a/notes.txt"), 1U);
    EXPECT_EQ(got.erase("a"), 1U);
    EXPECT_EQ(got, full_run(settings));
}

}  // namespace
