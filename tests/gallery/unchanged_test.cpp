// SPDX-License-Identifier: GPL-3.0-or-later
// The rule of what an update takes as unchanged, on cases a whole run does
// not reach: skips of every reason, a record entry naming no made file,
// and an earlier file known by more than one stamp.
#include "gallery/update/unchanged.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Only the two reasons marked true may carry over to an update; any other skip has to be tried
// again.
TEST(Unchanged, OnlyASkipTheSourcesBytesDecideStaysWhileTheyDo) {
    const struct {
        SkipReason reason;
        bool holds;
    } cases[] = {
        {SkipReason::not_a_picture, true},      {SkipReason::no_thumbnail, true},
        {SkipReason::unreadable, false},        {SkipReason::too_large, false},
        {SkipReason::overwrites_source, false}, {SkipReason::path_too_long, false},
        {SkipReason::no_memory, false},         {SkipReason::none, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        EXPECT_EQ(skip_still_holds(c.reason), c.holds);
        ManifestEntry entry;
        entry.outcome = RecordedOutcome::skipped;
        entry.skipped = c.reason;
        // Nothing is planned for a skipped entry, so a skip that holds gives an empty list. That
        // differs from no value, which means the work must be done again.
        const auto files = reusable_files({}, entry, {});
        ASSERT_EQ(files.has_value(), c.holds);
        if (files) {
            EXPECT_TRUE(files->empty());
        }
    }
}

// Uses a real folder and a real file, because stamps are built from what stat reports.
class UnchangedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs the string's own
        // buffer, and the pattern holds the folder's path afterwards.
        std::string pattern = ::testing::TempDir() + "unchanged_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        folder_.descriptor.reset(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder_.descriptor.valid());
        folder_.path = dir_;
        // Records name files by this relative folder, so a.jpg is looked up as prev/a.jpg although
        // the folder on disk has another name.
        folder_.relative = "prev";
    }
    // The file goes first because rmdir removes only an empty folder.
    void TearDown() override {
        ::unlink((dir_ + "/a.jpg").c_str());
        ::rmdir(dir_.c_str());
    }
    // Rewrites the same a.jpg on each call and returns its stamp as read after the close. The
    // checks are EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    FileStamp write_file(const std::string &bytes) {
        const std::string path = dir_ + "/a.jpg";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return file_stamp(info);
    }
    struct stat info() const {
        struct stat info {};
        EXPECT_EQ(::stat((dir_ + "/a.jpg").c_str(), &info), 0);
        return info;
    }
    std::string dir_;
    OutputFolder folder_;
};

// Starts from an entry that must be refused, completes it until it is accepted, then breaks one
// condition at a time while the file on disk stays the same.
TEST_F(UnchangedFiles, AWrittenEntryIsReusedOnlyWithEveryMadeFileAsRecorded) {
    const FileStamp stamp = write_file("thumbnail");
    const std::vector<PlannedFile> planned = {{&folder_, "a.jpg", RecordedRole::made}};
    ManifestEntry entry;
    entry.outcome = RecordedOutcome::written;
    // A record naming only pages gives nothing to keep: the work is done again.
    entry.files = {{"pic/a.jpg.html", stamp, RecordedRole::page}};
    EXPECT_FALSE(reusable_files(planned, entry, {}).has_value());
    entry.files.push_back({"prev/a.jpg", stamp, RecordedRole::made});
    const auto made = reusable_files(planned, entry, {});
    ASSERT_TRUE(made.has_value());
    // The entry lists two files, but only the made one comes back; the page is left out.
    EXPECT_EQ(made->size(), 1u);
    // Naming the file in the third argument is enough to refuse it, even with a matching stamp.
    EXPECT_FALSE(reusable_files(planned, entry, {"prev/a.jpg"}).has_value());
    entry.outcome = RecordedOutcome::redo;
    EXPECT_FALSE(reusable_files(planned, entry, {}).has_value());
}

// One matching stamp among several is enough, while an empty list never counts as unchanged.
TEST_F(UnchangedFiles, AnEarlierFileIsTheOneWrittenWhenAnyOfItsStampsHolds) {
    const FileStamp first = write_file("first");
    const FileStamp now = write_file("second, longer");
    // Were the two stamps equal, the outdated one would match the file as it is now and the check
    // with only that stamp would prove nothing.
    ASSERT_NE(first, now);
    const std::vector<FileStamp> both = {first, now};
    EXPECT_TRUE(earlier_file_unchanged(info(), both));
    EXPECT_FALSE(earlier_file_unchanged(info(), std::vector<FileStamp>{first}));
    EXPECT_FALSE(earlier_file_unchanged(info(), std::vector<FileStamp>{}));
}

}  // namespace
