// SPDX-License-Identifier: GPL-3.0-or-later
// Picture pages link past the entries that get no page, with one thread
// and with a pool alike; a run that fails leaves no picture behind that no
// page shows; each skipped entry is said with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gallery/interface_texts.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::ScratchDir;
using gallery_test::tree_of;
using gallery_test::write_fake_picture;
using gallery_test::write_text;

namespace {

// The sources of a list: "p..." a picture, "thin..." a picture whose
// thumbnail would be under a pixel, "t..." a text file, "x..." missing.
struct Sources {
    ScratchDir dir;
    std::vector<std::string> names;
    explicit Sources(std::vector<std::string> list) : names(std::move(list)) {
        fs::create_directory(dir / "src");
        for (const std::string &name : names) {
            const std::string path = dir / "src/" + name;
            if (name.starts_with("thin")) {
                write_fake_picture(path, 4000, 2);
            } else if (name[0] == 'p') {
                write_fake_picture(path, 40, 30);
            } else if (name[0] == 't') {
                write_text(path, "not a picture");
            }
        }
    }
};

GallerySettings settings_for(const Sources &sources, const std::string &destination) {
    GallerySettings settings;
    settings.tSrcName = sources.dir / "src";
    settings.tDstName = destination;
    settings.tScaleprv = ThumbnailScale::kSameWidth;  // "thin" goes below 1
    settings.tPreviewWidth = 40;
    settings.picsColumns = 2;
    settings.tColumnsOnPage = 2;
    return settings;
}

struct RunResult {
    int written = 0;
    int failed = 0;
    int skippedCount = 0;
    std::vector<std::pair<std::string, SkipReason>> skipped;
    std::vector<std::string> shown;
    const char *error = nullptr;
};

// Generates `sources` into `destination` with `jobs` threads; `onSignal`
// runs at each progress signal.
RunResult generate(const Sources &sources, const GallerySettings &base,
                   const std::string &destination, int jobs,
                   const std::function<void(GenerationState &)> &onSignal = {},
                   const PicturePipeline &pipeline = gallery_test::fake_pipeline()) {
    fs::create_directories(destination);
    GallerySettings settings = base;
    settings.tDstName = destination;
    FileList list = gallery_test::make_list(settings, sources.names);
    GenerationState state;
    state.jobs = jobs;
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    RunResult run;
    state.onProgress = [&] {
        if (onSignal && state.tIsWorking == 1) {
            onSignal(state);
        }
    };
    state.showMessage = [&](const WorkerMessage &message) {
        run.shown.push_back(message_line(message));
    };
    state.noteSkipped = [&](const std::string &source, SkipReason why) {
        run.skipped.emplace_back(fs::path(source).filename().string(), why);
    };
    Generate(settings, list, state, pipeline);
    run.written = state.counts.picturesWritten;
    run.failed = state.counts.picturesFailed;
    run.skippedCount = state.counts.filesSkipped;
    run.error = state.errorString;
    return run;
}

// The output name a page's "Previous" or "Next" leads to; none for "none".
std::optional<std::string> link_of(const std::string &page, const char *label) {
    const std::string tail = std::string(".html\" > ") + label + " </a>";
    const size_t end = page.find(tail);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    const size_t start = page.rfind('"', end) + 1;
    return page.substr(start, end - start);
}

}  // namespace

TEST(NeighbourLinks, LeadToTheNearestEntryWithAPageForOneThreadAndAPool) {
    using Links = std::vector<std::pair<std::string, std::pair<const char *, const char *>>>;
    const struct Case {
        const char *what;
        std::vector<std::string> list;
        Links links;  // page: previous, next ("" for none)
    } cases[] = {
        {"a text and a missing file between pictures",
         {"p1.jpg", "t1.txt", "x1.jpg", "p2.jpg", "p3.jpg"},
         {{"p1.jpg", {"", "p2.jpg"}},
          {"p2.jpg", {"p1.jpg", "p3.jpg"}},
          {"p3.jpg", {"p2.jpg", ""}}}},
        {"skipped entries first and last",
         {"t1.txt", "thin1.jpg", "p1.jpg", "p2.jpg", "x1.jpg", "t2.txt"},
         {{"p1.jpg", {"", "p2.jpg"}}, {"p2.jpg", {"p1.jpg", ""}}}},
        {"a lone picture among others", {"t1.txt", "p1.jpg", "t2.txt"}, {{"p1.jpg", {"", ""}}}},
        {"no skipped entry",
         {"p1.jpg", "p2.jpg", "p3.jpg"},
         {{"p1.jpg", {"", "p2.jpg"}},
          {"p2.jpg", {"p1.jpg", "p3.jpg"}},
          {"p3.jpg", {"p2.jpg", ""}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Sources sources(c.list);
        const GallerySettings settings = settings_for(sources, "");
        generate(sources, settings, sources.dir / "one", 1);
        generate(sources, settings, sources.dir / "pool", 4);
        const auto one = tree_of(sources.dir / "one");
        EXPECT_EQ(one, tree_of(sources.dir / "pool"));
        size_t pages = 0;
        for (const auto &[name, file] : one) {
            pages += name.ends_with(".html") && name.starts_with("pic/") ? 1 : 0;
        }
        EXPECT_EQ(pages, c.links.size());
        for (const auto &[name, expected] : c.links) {
            SCOPED_TRACE(name);
            const std::string page = read_text(sources.dir / "one/pic/" + name + ".html");
            const auto named = [](const char *n) {
                return *n == '\0' ? std::nullopt : std::optional<std::string>(n);
            };
            EXPECT_EQ(link_of(page, "Previous"), named(expected.first));
            EXPECT_EQ(link_of(page, "Next"), named(expected.second));
        }
    }
}

// After an abort, the last page leads to the first entry never tried, as
// it always did, even across skipped entries before it; with one thread the
// picture in hand is the one whose signal asked for the abort.
TEST(NeighbourLinks, AnAbortLinksTheFirstEntryNeverTried) {
    const Sources sources({"p1.jpg", "p2.jpg", "t1.txt", "p3.jpg", "p4.jpg"});
    const GallerySettings settings = settings_for(sources, "");
    for (const int stopAfter : {2, 3}) {
        SCOPED_TRACE(stopAfter);
        const std::string destination =
            sources.dir / std::string("dst").append(std::to_string(stopAfter));
        generate(sources, settings, destination, 1, [&](GenerationState &state) {
            if (state.fileNr + 1 == stopAfter) {
                state.tQuit = 1;
            }
        });
        const std::string page = read_text(destination + "/pic/p2.jpg.html");
        EXPECT_EQ(link_of(page, "Next"), stopAfter == 2 ? "t1.txt" : "p3.jpg");
        EXPECT_FALSE(fs::exists(destination + "/pic/p3.jpg.html"));
    }
}

namespace {

// The stand-in pipeline with two faults by name: a "huge" picture is
// refused by its estimate, a "nomem" one cannot get the palette path's
// working row (the loader's result 1).
int load_or_fail(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    if (std::string(path).find("nomem") != std::string::npos) {
        sink.abort();
        return 1;
    }
    return gallery_test::fake_load_rows(source, path, sink, rule);
}

PictureCost refuse_huge(const char *path, const OutputBytes &) {
    PictureCost cost;
    cost.refused = std::string(path).find("huge") != std::string::npos;
    cost.known = cost.refused;
    return cost;
}

PicturePipeline faulty_pipeline() {
    PicturePipeline pipeline = gallery_test::fake_pipeline();
    pipeline.loadRows = load_or_fail;
    pipeline.estimateCost = refuse_huge;
    return pipeline;
}

}  // namespace

// Each entry without a picture is counted and named with why, in list
// order, with one thread and with a pool; the loader's result 1 reaches the
// user as its own message, between the others in list order.
TEST(SkippedEntries, EachIsSaidWithItsReasonInListOrder) {
    const Sources sources(
        {"p1.jpg", "t1.txt", "x1.jpg", "thin1.jpg", "p2.jpg", "phuge.jpg", "pnomem.jpg", "p3.jpg"});
    write_text(sources.dir / "src/pnomem.jpg", "PIC 40 30");
    write_text(sources.dir / "src/phuge.jpg", "PIC 40 30");
    fs::create_directories(sources.dir / "pool-dst/pic/p3.jpg");  // its copy fails
    fs::create_directories(sources.dir / "one-dst/pic/p3.jpg");
    const GallerySettings settings = settings_for(sources, "");
    const std::vector<std::pair<std::string, SkipReason>> reasons = {
        {"t1.txt", SkipReason::not_a_picture},   {"x1.jpg", SkipReason::unreadable},
        {"thin1.jpg", SkipReason::no_thumbnail}, {"phuge.jpg", SkipReason::too_large},
        {"pnomem.jpg", SkipReason::no_memory},
    };
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE(jobs);
        const std::string destination = sources.dir / (jobs == 1 ? "one-dst" : "pool-dst");
        const RunResult run = generate(sources, settings, destination, jobs, {}, faulty_pipeline());
        EXPECT_EQ(run.error, nullptr);
        EXPECT_EQ(run.skipped, reasons);
        EXPECT_EQ(run.skippedCount, 5);
        EXPECT_EQ(run.written, 2);
        EXPECT_EQ(run.failed, 1) << "p3.jpg, without its picture file";
        ASSERT_EQ(run.shown.size(), 3u);
        EXPECT_TRUE(run.shown[0].find("phuge.jpg") != std::string::npos) << run.shown[0];
        EXPECT_EQ(
            run.shown[1],
            std::string("Can't allocate temporary bitmap ").append(sources.dir / "src/pnomem.jpg"));
        EXPECT_TRUE(run.shown[2].starts_with("Cannot write desantion file! pic/p3.jpg: "))
            << run.shown[2];
    }
}

// When a later index page cannot be created, the pictures the pool had
// started ahead are finished and then taken back: only the pictures of the
// written index page keep their thumbnail, picture and page.
TEST(FailedRun, PicturesStartedAheadLeaveNoFiles) {
    std::vector<std::string> names;
    for (int i = 10; i < 40; ++i) {
        names.push_back(std::string("p").append(std::to_string(i)).append(".jpg"));
    }
    const Sources sources(names);
    GallerySettings settings = settings_for(sources, "");
    settings.picsColumns = 1;
    settings.tColumnsOnPage = 2;
    for (const int jobs : {1, 8}) {
        SCOPED_TRACE(jobs);
        const std::string destination =
            sources.dir / std::string("dst").append(std::to_string(jobs));
        fs::create_directories(destination + "/0index.html/in-the-way");
        const RunResult run = generate(sources, settings, destination, jobs);
        EXPECT_EQ(run.error, interface_text(Text::kCannotCreateFile));
        std::vector<std::string> files;
        for (const char *folder : {"/prev", "/pic"}) {
            for (const auto &entry : fs::directory_iterator(destination + folder)) {
                files.push_back(
                    std::string(folder).append("/").append(entry.path().filename().string()));
            }
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"/pic/p10.jpg", "/pic/p10.jpg.html",
                                                   "/pic/p11.jpg", "/pic/p11.jpg.html",
                                                   "/prev/p10.jpg", "/prev/p11.jpg"}));
        // The last page written leads nowhere: nothing after it was kept.
        EXPECT_EQ(link_of(read_text(destination + "/pic/p11.jpg.html"), "Next"), std::nullopt);
    }
}

namespace {

// The stand-in pipeline whose loader runs out of memory on an "oom"
// picture, as an allocation deep in a decoder would.
int load_or_throw(int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
    if (std::string(path).find("oom") != std::string::npos) {
        throw std::bad_alloc();
    }
    return gallery_test::fake_load_rows(source, path, sink, rule);
}

// The targets of every href="..." and src="..." of `page`, each without its
// query or fragment. A plain scan: GCC 12 warns inside std::regex at -O1.
std::vector<std::string> link_targets(const std::string &page) {
    std::vector<std::string> targets;
    for (const std::string attribute : {"href=\"", "src=\""}) {
        for (size_t at = page.find(attribute); at != std::string::npos;
             at = page.find(attribute, at + 1)) {
            const size_t begin = at + attribute.size();
            const size_t end = page.find_first_of("\"#?", begin);
            targets.push_back(page.substr(begin, end == std::string::npos ? end : end - begin));
        }
    }
    return targets;
}

// Every relative href and src of the pages under `root` whose file is
// missing, as "page -> target".
std::vector<std::string> dead_links(const fs::path &root) {
    std::vector<std::string> dead;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".html") {
            continue;
        }
        for (const std::string &target : link_targets(read_text(entry.path().string()))) {
            if (target.empty() || target.find(':') != std::string::npos ||
                target.starts_with('/')) {
                continue;
            }
            if (!fs::exists(entry.path().parent_path() / target)) {
                dead.push_back(fs::relative(entry.path(), root).string() + " -> " + target);
            }
        }
    }
    return dead;
}

}  // namespace

// A picture that runs out of memory ends the run on that message, but the
// gallery written so far keeps every link: the page that waited for its
// "Next" is written leading nowhere, the index page is closed, and nothing
// of the failed picture or of those started ahead stays behind.
TEST(FailedRun, RunningOutOfMemoryLeavesNoDeadLink) {
    const struct Case {
        const char *what;
        std::vector<std::string> list;
        std::vector<std::string> pages;  // the picture pages kept, in order
    } cases[] = {
        {"in the middle, after a skipped entry",
         {"p1.jpg", "t1.txt", "p2.jpg", "p3oom.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"},
         {"p1.jpg", "p2.jpg"}},
        {"at the first picture", {"t1.txt", "p1oom.jpg", "p2.jpg", "p3.jpg"}, {}},
    };
    PicturePipeline pipeline = gallery_test::fake_pipeline();
    pipeline.loadRows = load_or_throw;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Sources sources(c.list);
        GallerySettings settings = settings_for(sources, "");
        settings.picsColumns = 3;
        settings.tColumnsOnPage = 3;
        for (const int jobs : {1, 4}) {
            SCOPED_TRACE(jobs);
            const std::string destination =
                sources.dir / std::string("dst").append(std::to_string(jobs));
            const RunResult run = generate(sources, settings, destination, jobs, {}, pipeline);
            EXPECT_EQ(run.error, interface_text(Text::kCannotAllocateMemory));
            EXPECT_EQ(dead_links(destination), std::vector<std::string>{});
            const std::string index = read_text(destination + "/index.html");
            EXPECT_NE(index.find("</html>"), std::string::npos) << index;
            std::vector<std::string> files;
            std::vector<std::string> expected;
            for (const std::string &name : c.pages) {
                expected.push_back("pic/" + name);
                expected.push_back("pic/" + name + ".html");
                expected.push_back("prev/" + name);
                EXPECT_NE(index.find("pic/" + name + ".html"), std::string::npos) << name;
            }
            for (const char *folder : {"pic", "prev"}) {
                for (const auto &entry : fs::directory_iterator(destination + "/" + folder)) {
                    // Appended, not "/" + name: GCC 12 takes that for an
                    // overlapping copy (-Wrestrict).
                    std::string file = folder;
                    file += '/';
                    file += entry.path().filename().string();
                    files.push_back(std::move(file));
                }
            }
            std::sort(files.begin(), files.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(files, expected);
            if (!c.pages.empty()) {
                const std::string last = destination + "/pic/" + c.pages.back() + ".html";
                EXPECT_EQ(link_of(read_text(last), "Next"), std::nullopt);
            }
        }
    }
}

// An entry whose page cannot be written (a folder in its place refuses its
// rename; a name of 255 bytes, the most a file system takes, has no room
// for ".html") is linked past: the page before it is written again to lead
// beyond it, the index page has no cell of it, and its other files are
// taken back. It counts as failed, not as written.
TEST(NeighbourLinks, AnEntryWhosePageFailsIsLinkedPastAndHasNoCell) {
    const std::string longName = "p" + std::string(250, 'n') + ".jpg";
    const struct {
        const char *what;
        std::string name;  // the entry whose page fails
        const char *reason;
    } cases[] = {
        {"a folder in its place", "p2.jpg", "Is a directory"},
        {"a name of 255 bytes", longName, "File name too long"},
    };
    for (const auto &c : cases) {
        for (const int jobs : {1, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", jobs " + std::to_string(jobs));
            const Sources sources({"p1.jpg", c.name, "p3.jpg"});
            const GallerySettings settings = settings_for(sources, "");
            const fs::path dst = sources.dir / "dst";
            if (c.name == "p2.jpg") {
                fs::create_directories(dst / "pic/p2.jpg.html/inside");
            }
            const RunResult run = generate(sources, settings, dst, jobs);
            EXPECT_EQ(run.error, nullptr);
            ASSERT_EQ(run.shown.size(), 1u);
            EXPECT_EQ(run.shown[0],
                      "Cannot write desantion file! pic/" + c.name + ".html: " + c.reason);
            EXPECT_EQ(link_of(read_text(dst / "pic/p1.jpg.html"), "Next"), "p3.jpg");
            EXPECT_EQ(link_of(read_text(dst / "pic/p3.jpg.html"), "Previous"), "p1.jpg");
            const std::string index = read_text(dst / "index.html");
            EXPECT_EQ(index.find(c.name), std::string::npos) << index;
            EXPECT_EQ(dead_links(dst), std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(dst / "prev" / c.name));
            EXPECT_FALSE(fs::exists(dst / "pic" / c.name));
            EXPECT_EQ(run.written, 2);
            EXPECT_EQ(run.failed, 1);
            EXPECT_EQ(run.skippedCount, 0);
        }
    }
}
