// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made on several threads: the same gallery as one thread makes,
// pages, progress and messages in list order, aborts that finish what was
// started, a bounded number of pictures in hand, and the runs whose files
// overlap so that they must stay in list order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "gallery/interface_texts.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/write_order.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::ScratchDir;
using gallery_test::tree_of;
using gallery_test::write_text;

namespace {

// A JPEG of `width` x `height` with a pattern that depends on `seed`.
void write_test_jpeg(const std::string &path, int width, int height, int seed) {
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            // The seed shifts this channel and the tiles below, so pictures with different seeds
            // differ in their content, and an output made from the wrong source shows in the
            // bytes.
            p[1] = static_cast<unsigned char>((y * 7 + seed * 40) & 0xFF);
            p[2] = static_cast<unsigned char>(((x / 9 + y / 7 + seed) % 2) * 200);
        }
    }
    // A fatal assertion returns only from this helper, which therefore has to be void; the caller
    // goes on.
    ASSERT_EQ(write_JPEG_file(rgb.data(), path.c_str(), 90, width, height), std::nullopt);
}

// A source folder of real JPEGs of several sizes, names with spaces, two
// names that meet after the space rule, a file that is no picture, and a
// picture that is too thin for an aspect thumbnail.
struct RealSources {
    ScratchDir dir;
    std::vector<std::string> names;
    RealSources() {
        fs::create_directory(dir / "src");
        const struct {
            const char *name;
            int width, height;
        } pictures[] = {
            {"a.jpg", 120, 90},  {"b c.jpg", 64, 64},   {"b0c.jpg", 90, 120}, {"d.jpg", 200, 40},
            {"e.jpg", 33, 77},   {"f.jpg", 160, 120},   {"g.jpg", 2000, 8},   {"h.jpg", 48, 36},
            {"i.jpg", 100, 100}, {"j k l.jpg", 75, 50}, {"m.jpg", 128, 96},   {"n.jpg", 17, 13},
            {"o.jpg", 300, 200}, {"p.jpg", 81, 81},     {"q.jpg", 140, 60},
        };
        int seed = 0;
        for (const auto &picture : pictures) {
            // The seed rises before each use, so every picture has a pattern of its own.
            write_test_jpeg(dir / "src" + "/" + picture.name, picture.width, picture.height,
                            ++seed);
            names.push_back(picture.name);
        }
        write_text(dir / "src/notes.txt", "not a picture");
        // The text file goes between "e.jpg" and "f.jpg", so the run has to carry on past an entry
        // that does not decode.
        names.insert(names.begin() + 5, "notes.txt");
    }
};

// Generates `settings` over `sources` with `jobs` into `destination`,
// returning the messages shown.
std::vector<std::string> generate_into(RealSources &sources, GallerySettings settings,
                                       const std::string &destination, int jobs) {
    // Every run needs a new folder: the trees are compared whole, and files left by an earlier run
    // would count as output of this one.
    fs::create_directory(destination);
    settings.tSrcName = sources.dir / "src";
    settings.tDstName = destination;
    // `settings` is a copy and the list is built anew, so one run cannot change the names or
    // options that the next one starts from.
    FileList list = gallery_test::make_list(settings, sources.names);
    GenerationState state;
    state.jobs = jobs;
    // Has to use the same columns and rows as the run itself, since they decide how many index
    // pages there are.
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    std::vector<std::string> shown;
    // Appends without a lock. This relies on the messages being delivered on the thread that
    // called Generate, which a later test checks.
    state.showMessage = [&](const WorkerMessage &message) { shown.emplace_back(message.text); };
    Generate(settings, list, state);
    EXPECT_EQ(state.errorString, nullptr);
    return shown;
}

}  // namespace

TEST(ParallelGeneration, SameTreeAsOneThreadForEveryOptionSet) {
    struct OptionSet {
        // Becomes part of the destination's folder name, so each text has to be unique and may not
        // contain a "/".
        const char *what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*apply)(GallerySettings &);
    };
    const OptionSet sets[] = {
        {"defaults", [](GallerySettings &) {}},
        {"aspect thumbnails, bicubic, small pages, menus both, texts",
         [](GallerySettings &s) {
             s.tScaleprv = ThumbnailScale::kSameWidth;
             s.tPreviewWidth = 40;
             s.scaleMode = ResizeFilter::kBicubic;
             s.picsColumns = 2;
             s.tColumnsOnPage = 2;
             s.tPageMenu = PageMenu::kBoth;
             s.tPictures = ThumbnailTitles::kWithTitles;
             s.tCommPage = PictureText::kFilenameAndComment;
             s.tCommSubpage = PictureText::kFilenameAndComment;
         }},
        {"percent thumbnails, re-encoded in percent with lanczos",
         [](GallerySettings &s) {
             s.tScaleprv = ThumbnailScale::kPercent;
             s.tPreviewWidth = 30;
             s.tPreviewHeight = 20;
             s.tJpeg = PictureFiles::kReencoded;
             s.tScale = PictureScale::kPercent;
             s.tWidth = 50;
             s.tHeight = 70;
             s.scaleMode = ResizeFilter::kLanczos;
         }},
        {"height thumbnails, re-encoded by width, one page of one row",
         [](GallerySettings &s) {
             s.tScaleprv = ThumbnailScale::kSameHeight;
             s.tPreviewHeight = 25;
             s.tJpeg = PictureFiles::kReencoded;
             s.tScale = PictureScale::kSameWidth;
             s.tWidth = 60;
             s.scaleMode = ResizeFilter::kBlackMan;
             s.picsColumns = 20;
             s.tColumnsOnPage = 1;
         }},
        {"thumbnails beside the index pages, re-encoded without scale",
         [](GallerySettings &s) {
             s.tPreviewDir = "./";
             s.tJpeg = PictureFiles::kReencoded;
             s.scaleMode = ResizeFilter::kBilinear;
             s.picsColumns = 3;
             s.tColumnsOnPage = 1;
         }},
        {"pictures and their pages beside the index pages, copied",
         [](GallerySettings &s) {
             s.tPictureDir = "./";
             s.tPreviewWidth = 20;
             s.tPreviewHeight = 90;
             s.scaleMode = ResizeFilter::kSpline;
         }},
        {"fast thumbnails", [](GallerySettings &s) { s.fastThumbnails = true; }},
        {"fast aspect thumbnails, re-encoded by pixels",
         [](GallerySettings &s) {
             s.fastThumbnails = true;
             s.tScaleprv = ThumbnailScale::kSameWidth;
             s.tPreviewWidth = 10;
             s.tJpeg = PictureFiles::kReencoded;
             s.tScale = PictureScale::kPixels;
             s.tWidth = 40;
             s.tHeight = 30;
         }},
        {"fast percent thumbnails, copied",
         [](GallerySettings &s) {
             s.fastThumbnails = true;
             s.tScaleprv = ThumbnailScale::kPercent;
             s.tPreviewWidth = 10;
             s.tPreviewHeight = 15;
             s.scaleMode = ResizeFilter::kCatmul;
         }},
    };
    RealSources sources;
    for (const OptionSet &set : sets) {
        SCOPED_TRACE(set.what);
        GallerySettings settings;
        set.apply(settings);
        const std::string serial = sources.dir / (std::string("serial-") + set.what);
        const auto serialShown = generate_into(sources, settings, serial, 1);
        const auto serialTree = tree_of(serial);
        // Without this, runs that wrote nothing would compare as equal trees and pass.
        ASSERT_TRUE(serialTree.count("index.html"));
        // 3 gives a fixed number of threads; 0 lets the program choose, which resolve_jobs turns
        // into the number of hardware threads, at least one.
        for (const int jobs : {3, 0}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs));
            const std::string parallel =
                sources.dir / ("parallel-" + std::to_string(jobs) + set.what);
            EXPECT_EQ(generate_into(sources, settings, parallel, jobs), serialShown);
            const auto parallelTree = tree_of(parallel);
            // Equal sizes, together with the loop that finds every serial path in the other tree,
            // mean that the parallel run wrote no additional file either.
            EXPECT_EQ(parallelTree.size(), serialTree.size());
            for (const auto &[path, bytes] : serialTree) {
                const auto found = parallelTree.find(path);
                ASSERT_NE(found, parallelTree.end()) << path;
                // Compared inside EXPECT_TRUE so that a difference does not print the bytes of two
                // JPEGs.
                EXPECT_TRUE(found->second == bytes) << path << " differs";
            }
        }
    }
}

namespace {

// A stand-in pipeline whose loads take a varying time, so that pictures
// finish out of order, and which counts the pictures in hand: a picture
// is in hand from its load to the end of its copy.
struct Instrumented {
    // All state is static because load() and copy() are static functions without an object. It
    // carries over from test to test, so each run has to begin with reset().
    static inline std::atomic<int> inHand{0};
    static inline std::atomic<int> mostInHand{0};
    static inline std::atomic<int> started{0};
    static inline std::mutex mutex;
    static inline std::set<std::string> loaded;
    static inline std::set<std::thread::id> threads;

    static void reset() {
        inHand = 0;
        mostInHand = 0;
        started = 0;
        const std::lock_guard<std::mutex> lock(mutex);
        loaded.clear();
        threads.clear();
    }
    static int load(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
        const int now = ++inHand;
        int most = mostInHand;
        // Raises the maximum without a lock. A failed exchange puts the current value into `most`,
        // so the loop either tries again or stops once another thread has stored a number at least
        // as high.
        while (now > most && !mostInHand.compare_exchange_weak(most, now)) {
        }
        // Counts a picture before it is decoded, so one that fails to load counts as started too.
        ++started;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            loaded.insert(fs::path(path).filename().string());
            threads.insert(std::this_thread::get_id());
        }
        const std::string name = fs::path(path).filename().string();
        // The wait depends only on the first letter: "p" gives 0, "x" 2 * 300 = 600 and "n" 3 *
        // 300 = 900 microseconds. Pictures after an "x" or "n" thus tend to finish before it.
        std::this_thread::sleep_for(std::chrono::microseconds((name[0] * 37 % 7) * 300));
        const int result = gallery_test::fake_load_rows(source, path, sink, rule);
        // A picture that did not load is never copied, so it leaves the count here. One that
        // loaded leaves it in copy(), which means that a run with this pipeline has to copy its
        // pictures.
        if (result != 0) {
            --inHand;
        }
        return result;
    }
    static std::optional<CopyRefusal> copy(int source, const char *path, int target) {
        // The copy is made even for a name that is then reported as failed, so such a picture
        // leaves the count in the same way as the others.
        std::optional<CopyRefusal> result = CopyFile(source, path, target);
        --inHand;
        // Names beginning with "x" stand for copies that fail.
        if (fs::path(path).filename().string()[0] == 'x') {
            return CopyRefusal{Text::kCannotWriteDestination, system_failure(path, ENOSPC)};
        }
        return result;
    }
    static PicturePipeline pipeline() {
        PicturePipeline p = gallery_test::fake_pipeline();
        p.loadRows = load;
        p.copyFile = copy;
        return p;
    }
};

// A source folder of `count` fake pictures named p000.jpg ... with every
// seventh a failing copy (x...) and every eleventh no picture (n...).
struct FakeAlbum {
    ScratchDir dir;
    GallerySettings settings;
    std::vector<std::string> names;
    explicit FakeAlbum(int count) {
        fs::create_directory(dir / "src");
        fs::create_directory(dir / "dst");
        for (int i = 0; i < count; ++i) {
            char name[32];
            // The first test wins where both match: 38 % 7 is 3 and 38 % 11 is 5, so picture 38 is
            // an "x". The first "x" is number 3 and the first "n" number 5.
            const char lead = i % 7 == 3 ? 'x' : i % 11 == 5 ? 'n' : 'p';
            std::snprintf(name, sizeof name, "%c%03d.jpg", lead, i);
            names.push_back(name);
            if (lead == 'n') {
                write_text(dir / "src" + "/" + name, "broken");
            } else {
                gallery_test::write_fake_picture(dir / "src" + "/" + name, 40, 30);
            }
        }
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
        // Three columns and two rows make six pictures per index page. The tests repeat 3 and 2 in
        // compute_pages and divide by 6, so these numbers have to change together.
        settings.picsColumns = 3;
        settings.tColumnsOnPage = 2;
    }
};

}  // namespace

TEST(ParallelGeneration, ProgressAndMessagesInListOrderOnTheWorkersThread) {
    const int jobs = 4;
    // 1 and 2 are fewer pictures than threads, 40 and 120 many more than the window can hold.
    for (const int count : {1, 2, 40, 120}) {
        SCOPED_TRACE(count);
        Instrumented::reset();
        FakeAlbum album(count);
        FileList list = gallery_test::make_list(album.settings, album.names);
        GenerationState state;
        state.jobs = jobs;
        state.pages = compute_pages(count, 3, 2);
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> progress;
        std::vector<std::string> shownFor;
        // Written without a lock from the callbacks; a call on another thread is what this flag is
        // meant to report.
        bool offThread = false;
        state.onProgress = [&] {
            offThread |= std::this_thread::get_id() != caller;
            // Only signals sent in this state stand for a handled picture; others would add
            // entries to `progress` that belong to no picture.
            if (state.tIsWorking == 1) {
                progress.push_back(state.fileNr);
                // The pictures started stay within a window ahead of the
                // one just handled, however many there are.
                EXPECT_LE(Instrumented::started.load(), state.fileNr + 1 + 2 * jobs);
            }
        };
        state.showMessage = [&](const WorkerMessage &) {
            offThread |= std::this_thread::get_id() != caller;
            // The message is matched to a picture through fileNr, so this also checks that fileNr
            // still names the failing picture when its message is shown.
            shownFor.push_back(album.names[static_cast<size_t>(state.fileNr)]);
        };
        Generate(album.settings, list, state, Instrumented::pipeline());
        EXPECT_FALSE(offThread);
        std::vector<int> expected(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            expected[static_cast<size_t>(i)] = i;
        }
        EXPECT_EQ(progress, expected);
        std::vector<std::string> failing;
        for (const std::string &name : album.names) {
            if (name[0] == 'x') {
                failing.push_back(name);
            }
        }
        // Only failed copies show a message; the "n" pictures, which do not decode, are passed
        // over silently.
        EXPECT_EQ(shownFor, failing);
        EXPECT_LE(Instrumented::mostInHand.load(), jobs);
        // One or two pictures may be finished by a single thread, so real overlap is demanded only
        // of the longer lists.
        if (count >= 40) {
            EXPECT_GT(Instrumented::threads.size(), 1u);
            EXPECT_GE(Instrumented::mostInHand.load(), 2);
        }
        // The pictures that do not decode fail alone.
        for (const std::string &name : album.names) {
            // A picture whose copy failed still gets its page; only one that did not decode has
            // none.
            EXPECT_EQ(fs::exists(album.dir / "dst/pic/" + name + ".html"), name[0] != 'n') << name;
        }
    }
}

TEST(ParallelGeneration, AbortFinishesEveryStartedPictureInOrder) {
    // -1 means that the abort is set before the run begins. The others set it in the signal of
    // that picture: at the very first, within the first page, and in the middle of the list.
    for (const int abortAt : {-1, 0, 4, 30}) {
        SCOPED_TRACE(abortAt);
        Instrumented::reset();
        FakeAlbum album(60);
        FileList list = gallery_test::make_list(album.settings, album.names);
        GenerationState state;
        state.jobs = 5;
        state.pages = compute_pages(60, 3, 2);
        int signals = 0;
        if (abortAt < 0) {
            state.tQuit = 1;
        }
        state.onProgress = [&] {
            if (state.tIsWorking == 1) {
                ++signals;
                if (state.fileNr == abortAt) {
                    state.tQuit = 1;
                }
            }
        };
        Generate(album.settings, list, state, Instrumented::pipeline());
        EXPECT_EQ(state.errorString, nullptr);
        const int started = Instrumented::started.load();
        // Every started picture was handled and signalled, in order, and
        // no picture was started after the abort beyond those in hand.
        EXPECT_EQ(signals, started);
        EXPECT_EQ(state.fileNr.load(), started);
        // Aborting at 30 with 5 jobs may leave between 31 and 41 pictures started; which number it
        // is depends on timing, so the checks below all use `started`.
        EXPECT_LE(started, abortAt + 1 + 2 * 5);
        EXPECT_GE(started, abortAt + 1);
        for (int i = 0; i < 60; ++i) {
            const std::string &name = album.names[static_cast<size_t>(i)];
            const bool handled = i < started && name[0] != 'n';
            EXPECT_EQ(fs::exists(album.dir / "dst/pic/" + name + ".html"), handled) << name;
            // The loaded names have to be exactly the first `started` ones, so the abort leaves no
            // gap in the list.
            EXPECT_EQ(Instrumented::loaded.count(name) != 0, i < started) << name;
        }
        // The open index page got its end.
        const int lastPage = started / 6;
        const std::string page =
            read_text(album.dir / "dst/" + (lastPage == 0 ? "" : std::to_string(lastPage - 1)) +
                      "index.html");
        EXPECT_NE(page.find("</html>\n"), std::string::npos);
    }
}

TEST(ParallelGeneration, OverlappingFilesKeepTheListOrder) {
    // The source "link.jpg" leads to the picture that "b.jpg" writes: it
    // is still missing in list order, and whether a pool would find it
    // depends on timing, so the run keeps the list order.
    ScratchDir dir;
    const std::vector<std::string> names = {"a.jpg", "link.jpg", "b.jpg", "c.jpg", "d.jpg"};
    std::map<std::string, std::string> trees[2];
    // Run 0 uses one job and gives the reference; run 1 asks for four and has to produce the same
    // tree.
    for (int run = 0; run < 2; ++run) {
        Instrumented::reset();
        GallerySettings settings;
        // Each run has folders of its own, because the link has to lead into the destination of
        // its own run and must find nothing there at the start.
        settings.tSrcName = dir / ("src" + std::to_string(run));
        settings.tDstName = dir / ("dst" + std::to_string(run));
        fs::create_directory(settings.tSrcName);
        fs::create_directory(settings.tDstName);
        for (const std::string &name : names) {
            if (name != "link.jpg") {
                gallery_test::write_fake_picture(settings.tSrcName + "/" + name, 40, 30);
            }
        }
        // The link is made before its target exists, which a symbolic link allows. It begins to
        // lead to a picture only when "b.jpg" has been copied.
        fs::create_symlink(settings.tDstName + "/pic/b.jpg", settings.tSrcName + "/link.jpg");
        FileList list = gallery_test::make_list(settings, names);
        GenerationState state;
        state.jobs = run == 0 ? 1 : 4;
        Generate(settings, list, state, Instrumented::pipeline());
        trees[run] = tree_of(settings.tDstName);
        if (run == 1) {
            // Although four jobs were asked for, all the loads happened on one thread: the overlap
            // was noticed before the work was shared out.
            EXPECT_EQ(Instrumented::threads.size(), 1u);
        }
    }
    EXPECT_EQ(trees[0], trees[1]);
    // "link.jpg" comes before "b.jpg" in the list, so its target was still missing at its turn and
    // it got no picture.
    EXPECT_EQ(trees[0].count("pic/link.jpg"), 0u);
    EXPECT_EQ(trees[0]["pic/b.jpg"], "PIC 40 30");
}

TEST(WriteOrder, FilesSharedBetweenEntriesAndPages) {
    ScratchDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst/pic");
    fs::create_directories(dir / "dst/prev");
    // "alias" is a second name of the picture folder, so "alias/b.jpg" and "pic/b.jpg" are one
    // file although the paths differ as text.
    fs::create_directory_symlink(dir / "dst/pic", dir / "dst/alias");
    gallery_test::write_fake_picture(dir / "src/real.jpg", 4, 4);
    fs::create_symlink(dir / "dst/pic/b.jpg", dir / "src/link.jpg");
    const std::string src = dir / "src/";
    const std::string pic = dir / "dst/pic/";
    const std::string prev = dir / "dst/prev/";
    const std::string dst = dir / "dst/";
    struct Case {
        const char *what;
        // Five lists: sources, thumbnails, pictures, pages and index pages. The same position in
        // the first four belongs to one entry. Sharing a file within an entry does not force an
        // order, as in "one entry's thumbnail is its picture"; sharing between two entries does.
        RunFiles files;
        // What the callback answers, for any path. It makes the difference between the last two
        // rows, where an index page has the path of a source: false lets the run go parallel, true
        // keeps the list order.
        bool refused;
        bool ordered;
    };
    const Case cases[] = {
        {"apart",
         {{src + "a.jpg", src + "b.jpg"},
          {prev + "a.jpg", prev + "b.jpg"},
          {pic + "a.jpg", pic + "b.jpg"},
          {pic + "a.jpg.html", pic + "b.jpg.html"},
          {dst + "index.html"}},
         false,
         false},
        {"one entry's thumbnail is its picture",
         {{src + "a.jpg"}, {pic + "a.jpg"}, {pic + "a.jpg"}, {pic + "a.jpg.html"}, {}},
         false,
         false},
        {"a picture lands on another entry's source",
         {{src + "a.jpg", src + "b.jpg"},
          {prev + "a.jpg", prev + "b.jpg"},
          {src + "b.jpg", pic + "b.jpg"},
          {},
          {}},
         false,
         true},
        {"a page is another entry's picture",
         {{src + "a.jpg", src + "a.jpg.html"},
          {prev + "a.jpg", prev + "a.jpg.html"},
          {pic + "a.jpg", pic + "a.jpg.html"},
          {pic + "a.jpg.html"},
          {}},
         false,
         true},
        {"names that differ in case only",
         {{src + "a.jpg", src + "A.JPG"},
          {prev + "a.jpg", prev + "A.JPG"},
          {pic + "a.jpg", pic + "A.JPG"},
          {},
          {}},
         false,
         true},
        {"a directory reached through a link",
         {{src + "a.jpg", src + "b.jpg"},
          {prev + "a.jpg", dst + "alias/b.jpg"},
          {pic + "b.jpg", pic + "c.jpg"},
          {},
          {}},
         false,
         true},
        {"a source that links to another entry's picture",
         {{src + "link.jpg", src + "b.jpg"},
          {prev + "link.jpg", prev + "b.jpg"},
          {pic + "link.jpg", pic + "b.jpg"},
          {},
          {}},
         false,
         true},
        {"an index page replaces a source that is no picture",
         {{src + "index.html"},
          {prev + "index.html"},
          {pic + "index.html"},
          {},
          {src + "index.html"}},
         false,
         false},
        {"an index page may not replace a source picture",
         {{src + "real.jpg"}, {prev + "real.jpg"}, {pic + "real.jpg"}, {}, {src + "real.jpg"}},
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run_depends_on_order(c.files, [&](const std::string &) { return c.refused; }),
                  c.ordered);
    }
}

TEST(PicturePool, ThreadsThatCannotStartLeaveTheWorkToTheCaller) {
    // No threads: the work runs in take(), in order, and stops for good at
    // the first refusal.
    std::vector<int> done;
    // Allows three pictures and then refuses every later one, since the counter only goes down.
    int allowed = 3;
    PicturePool pool(
        0, 10, 2, [&] { return allowed-- > 0; },
        [&](int index) {
            // No lock is needed, because with zero threads this runs inside take() on the test's
            // own thread.
            done.push_back(index);
            return PictureOutcome{true, {}, index};
        });
    for (int i = 0; i < 3; ++i) {
        const auto outcome = pool.take(i);
        ASSERT_TRUE(outcome);
        // `unwritten` only carries the index here, to show that take(i) returns the outcome of
        // picture i.
        EXPECT_EQ(outcome->unwritten, i);
    }
    EXPECT_FALSE(pool.take(3));
    // The refused take(3) must not have run the work for index 3.
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    // hardware_concurrency() may return 0 when the number is unknown, so the result is raised to
    // at least 1.
    EXPECT_EQ(resolve_jobs(0), std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
    EXPECT_EQ(resolve_jobs(3), 3);
}

TEST(PicturePool, AFailureIsThrownAtItsOwnTurn) {
    PicturePool pool(
        3, 8, 6, [] { return true; },
        [](int index) {
            if (index == 4) {
                // An exception that left a std::thread would end the program, so the pool has to
                // keep it and throw it from take(4), on the caller's thread.
                throw std::bad_alloc();
            }
            return PictureOutcome{true, {}, index};
        });
    for (int i = 0; i < 4; ++i) {
        // These pass even if picture 4 has already failed on its thread: an error may not overtake
        // the pictures before it.
        ASSERT_TRUE(pool.take(i));
    }
    EXPECT_THROW(pool.take(4), std::bad_alloc);
    // One failed picture does not close the pool; the next outcome can still be taken.
    EXPECT_EQ(pool.take(5)->unwritten, 5);
}
