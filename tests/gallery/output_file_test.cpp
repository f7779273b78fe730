// SPDX-License-Identifier: GPL-3.0-or-later
// The guard over a run's sources: a path is a source when it names one,
// through a link or a second name too, whichever folder it is in; a name
// a folder did not hold when the guard first read it is no source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gallery/work/output_file.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::ScratchDir;
using gallery_test::write_text;

namespace {

TEST(ProtectedFiles, FindsASourceByEveryNameThatLeadsToIt) {
    ScratchDir scratch;
    fs::create_directories(scratch / "src");
    fs::create_directories(scratch / "out");
    write_text(scratch / "src/a.jpg", "a");
    write_text(scratch / "src/b.jpg", "b");
    write_text(scratch / "out/other.jpg", "not a source");
    fs::create_symlink(scratch / "src/a.jpg", scratch / "out/link.jpg");
    ASSERT_EQ(::link((scratch / "src/b.jpg").c_str(), (scratch / "out/second.jpg").c_str()), 0);
    ProtectedFiles sources;
    sources.add(scratch / "src/a.jpg");
    sources.add(scratch / "src/b.jpg");
    struct Case {
        std::string path;
        const char *source;  // null: no source
    };
    const Case cases[] = {
        {scratch / "src/a.jpg", "src/a.jpg"},    {scratch / "src/./b.jpg", "src/b.jpg"},
        {scratch / "out/link.jpg", "src/a.jpg"}, {scratch / "out/second.jpg", "src/b.jpg"},
        {scratch / "out/other.jpg", nullptr},    {scratch / "out/none.jpg", nullptr},
        {scratch / "src/none.jpg", nullptr},     {scratch / "gone/a.jpg", nullptr},
    };
    // Asked twice: the second time the folders are known.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.path);
            const std::string *source = sources.source_at(c.path);
            if (c.source == nullptr) {
                EXPECT_EQ(source, nullptr);
            } else {
                ASSERT_NE(source, nullptr);
                EXPECT_EQ(*source, scratch / c.source);
            }
        }
    }
}

// The picture threads ask at once, also for a folder nobody asked about
// before; every answer is the same as one thread's.
TEST(ProtectedFiles, ManyThreadsAskingAtOnceGetTheSameAnswers) {
    ScratchDir scratch;
    fs::create_directories(scratch / "dst");
    write_text(scratch / "dst/source.jpg", "s");
    ProtectedFiles sources;
    sources.add(scratch / "dst/source.jpg");
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const bool source = i % 2 == 0;
                const std::string path =
                    scratch / (source ? "dst/source.jpg" : "dst/p" + std::to_string(i) + ".jpg");
                wrong[t] += sources.contains(path) != source ? 1 : 0;
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

}  // namespace
