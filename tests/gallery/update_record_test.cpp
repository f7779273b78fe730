// SPDX-License-Identifier: GPL-3.0-or-later
// The update record's text and the names an update may remove: a record
// reads back as written whatever bytes its paths hold, anything cut or out
// of place is damaged, and only the run's own output names are removable.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gallery/update/update_cleanup.h"
#include "gallery/update/update_manifest.h"

namespace {

// Pins down the text of the update record and of its journal, and the rule for which names an
// update may remove. The record tests format one sample, read it back, or change one piece of its
// text and expect a refusal. Those changes search for literal pieces such as "end 3 3" or "file
// made 10", so a value altered in the sample has to be altered there too. A refused text must also
// leave the caller's object empty. The removal rule is tested apart from any record, with only the
// output folders and the index page's name.
Manifest sample_record() {
    Manifest record;
    record.fingerprint = "tessarine 1.0; thumbnail 0 50 50";
    ManifestEntry picture;
    // The space and newline would split a line of space-separated fields, the percent sign would
    // read as an escape, and the lone byte E9 is not valid UTF-8. All must survive the round trip.
    picture.source = "src/with space%20and\nnewline\xE9.jpg";
    // The time has more digits than a double can hold exactly, so reading it through floating
    // point would show as a difference.
    picture.stamp = {1234, 1'700'000'000'123'456'789, -5, 99, 65024};
    picture.outcome = RecordedOutcome::written;
    picture.shown.full = {4000, 3000};
    picture.shown.thumbnail = {240, 180};
    picture.shown.thumbnail2x = true;
    picture.shown.webVersion = PictureSize{2048, 1536};
    picture.shown.fileBytes = 1234;
    picture.dateTaken = "2024:01:02 03:04:05";
    picture.orderDate = "2024-01-02 03:04:05";
    picture.files = {
        {"prev/a b.jpg", {10, 1'700'000'001'000'000'007, 12, 65024}, RecordedRole::made},
        {"pic/a b.jpg.html", {700, -3, 13, 65024}, RecordedRole::page}};
    ManifestEntry skipped;
    skipped.source = "src/readme.txt";
    skipped.outcome = RecordedOutcome::skipped;
    skipped.skipped = SkipReason::not_a_picture;
    ManifestEntry redo;
    redo.source = "";
    redo.outcome = RecordedOutcome::redo;
    record.entries = {picture, skipped, redo};
    // The ends of the 64-bit ranges must read back. INT64_MIN has no positive counterpart, so a
    // reader that parses the digits as signed and then negates them would fail here.
    record.shared = {{"index.html", {UINT64_MAX, INT64_MIN, UINT64_MAX, 0}, RecordedRole::page}};
    record.albums = {"holiday 2024", "b"};
    return record;
}

TEST(UpdateRecord, ReadsBackAsWritten) {
    const Manifest record = sample_record();
    Manifest read;
    ASSERT_EQ(parse_manifest(format_manifest(record), read), ManifestRead::read);
    EXPECT_EQ(read, record);
    // A writer and a reader wrong in the same way would still agree, so the text itself is fixed
    // here. The empty fingerprint appears as %00, which keeps its field from vanishing.
    EXPECT_EQ(format_manifest(Manifest()), "tessarine-manifest 2\nfingerprint %00\nend 0 0\n");
}

// A source line of a run that did not sort by date ends before the order
// date, as every record before the order date was kept; one with a field
// beyond it is damaged.
TEST(UpdateRecord, TheOrderDateIsKeptOnlyWhereThereIsOne) {
    Manifest record = sample_record();
    const std::string withDate = format_manifest(record);
    // The newline right after the date shows that it is the last field of the source line.
    ASSERT_NE(withDate.find(" 2024-01-02%2003:04:05\n"), std::string::npos);
    record.entries[0].orderDate.clear();
    const std::string withoutDate = format_manifest(record);
    // The date taken is still in the text, but with colons, so this search can only meet the order
    // date.
    EXPECT_EQ(withoutDate.find("2024-01-02"), std::string::npos);
    Manifest read;
    ASSERT_EQ(parse_manifest(withoutDate, read), ManifestRead::read);
    EXPECT_EQ(read, record);
    std::string extra = withDate;
    // The inner find gives the start of the source line, the outer one its end. The newline inside
    // the path is escaped, so the first raw newline does end the line.
    extra.insert(extra.find("\n", extra.find("source src/with")), " more");
    EXPECT_EQ(parse_manifest(extra, read), ManifestRead::damaged);
}

// The stamp's time in whole seconds, as st_mtime has them: rounded down,
// also before 1970, where the nanoseconds count back from a whole second.
TEST(UpdateRecord, AStampsModifiedSecondsAreThoseOfStMtime) {
    // Plain integer division rounds toward zero: -1'500'000'000 would give -1, where -2 is
    // expected.
    const struct {
        int64_t nanoseconds;
        std::time_t seconds;
    } cases[] = {
        {0, 0}, {1'500'000'000, 1}, {-1'000'000'000, -1}, {-500'000'000, -1}, {-1'500'000'000, -2}};
    for (const auto &c : cases) {
        SourceStamp stamp;
        stamp.modifiedNs = c.nanoseconds;
        EXPECT_EQ(stamp.modified_seconds(), c.seconds) << c.nanoseconds;
    }
}

TEST(UpdateRecord, ACutOrAlteredRecordIsDamaged) {
    const std::string text = format_manifest(sample_record());
    // Changes the first match only, in a fresh copy. If the piece is not found, replace throws
    // std::out_of_range, so an outdated literal cannot pass unnoticed as an unchanged record.
    const auto replaced = [&](const std::string &from, const std::string &to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    struct Case {
        const char *what;
        std::string text;
        ManifestRead expected;
    };
    // The end line counts sources, then files: three entries, and the picture's two files plus the
    // shared one, give "end 3 3". Another number in the first line makes the version unknown even
    // where the rest is well formed, while a text without that line is damaged.
    const Case cases[] = {
        {"empty", "", ManifestRead::damaged},
        {"cut before its end line", text.substr(0, text.rfind("end ")), ManifestRead::damaged},
        {"cut inside its end line", text.substr(0, text.size() - 1), ManifestRead::damaged},
        {"a line after the end", text + "shared 1 2 3 4 x\n", ManifestRead::damaged},
        {"counts that do not match", replaced("end 3 3", "end 3 2"), ManifestRead::damaged},
        {"a file before any source",
         replaced("source src/with", "file made 1 2 3 4 x\nsource src/with"),
         ManifestRead::damaged},
        {"a broken escape", replaced("with%20space", "with%2"), ManifestRead::damaged},
        {"a NUL escape in a path", replaced("with%20space", "with%00space"), ManifestRead::damaged},
        {"a negative size", replaced("file made 10", "file made -10"), ManifestRead::damaged},
        {"a size past 64 bits", replaced("file made 10", "file made 18446744073709551616"),
         ManifestRead::damaged},
        {"a file line of the size alone, as version 1 kept it",
         replaced("file made 10 1700000001000000007 12 65024", "file made 10"),
         ManifestRead::damaged},
        {"a stamp cut short", replaced(" 12 65024 prev", " 12 prev"), ManifestRead::damaged},
        {"an unknown outcome", replaced("not-a-picture", "maybe"), ManifestRead::damaged},
        {"an unknown line", replaced("shared ", "extra "), ManifestRead::damaged},
        {"another format", replaced("tessarine-manifest 2", "tessarine-manifest 3"),
         ManifestRead::unknown_version},
        {"the older format, sizes alone", "tessarine-manifest 1\nfingerprint x\nend 0 0\n",
         ManifestRead::unknown_version},
        {"no record at all", "PK\x03\x04 binary", ManifestRead::damaged},
    };
    for (const Case &c : cases) {
        // Starts filled, so that the comparison below fails if a refused text leaves old values
        // standing.
        Manifest read = sample_record();
        EXPECT_EQ(parse_manifest(c.text, read), c.expected) << c.what;
        EXPECT_EQ(read, Manifest()) << c.what << ": nothing of it is kept";
    }
}

TEST(UpdateJournal, CompleteLinesCountAndACutLastLineIsPassedOver) {
    Journal read;
    const FileStamp stamp{18446744073709551615ULL, 1'700'000'000'000'000'001, 77, 2049};
    // The last line has all its fields and lacks only the newline. Without it the path could have
    // been cut short, so the line must not count.
    const std::string journal = journal_header() + journal_line("pic/a b.jpg") +
                                journal_placed_line("pic/a b.jpg", stamp) +
                                journal_line("index.html") + "placed 1 2 3 4 index.html";
    ASSERT_EQ(parse_journal(journal, read), ManifestRead::read);
    EXPECT_EQ(read.paths, (std::vector<std::string>{"pic/a b.jpg", "index.html"}));
    // A placed line carries no role; its file is read back as made.
    EXPECT_EQ(read.placed, (std::vector<RecordedFile>{{"pic/a b.jpg", stamp, RecordedRole::made}}))
        << "the cut stamp line of index.html names no stamp";
    EXPECT_EQ(parse_journal(journal_header(), read), ManifestRead::read);
    // The header alone is a valid, empty journal, and reading it clears what the earlier parse
    // left.
    EXPECT_EQ(read, Journal());
    // The text with the NUL is built with an explicit length, as a plain C string would end at
    // that byte.
    const struct {
        const char *what;
        std::string text;
        ManifestRead expected;
    } cases[] = {
        {"empty", "", ManifestRead::damaged},
        {"an unescaped space", journal_header() + "put a b\n", ManifestRead::damaged},
        {"a raw NUL byte would cut the path short",
         journal_header() + std::string("put pi\0c\n", 10), ManifestRead::damaged},
        {"a stamp past 64 bits", journal_header() + "placed 18446744073709551616 1 2 3 x\n",
         ManifestRead::damaged},
        {"a stamp cut short", journal_header() + "placed 1 2 3 x\n", ManifestRead::damaged},
        {"the older format, paths alone", "tessarine-journal 1\nput pic/a.jpg\n",
         ManifestRead::unknown_version},
        {"a later format", "tessarine-journal 3\n", ManifestRead::unknown_version},
    };
    for (const auto &c : cases) {
        read.paths = {"left over"};
        EXPECT_EQ(parse_journal(c.text, read), c.expected) << c.what;
        EXPECT_EQ(read, Journal()) << c.what << ": nothing of it is kept";
    }
}

TEST(UpdateCleanup, OnlyNamesThePlanCouldGiveMayBeRemoved) {
    OutputFolder destination;
    OutputFolder thumbnails;
    OutputFolder pictures;
    // Open folders whose places are all that the rule looks at.
    destination.descriptor.reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    thumbnails.descriptor.reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    pictures.descriptor.reset(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    thumbnails.relative = "prev";
    // Two levels deep, so that the whole relative path has to match: "gallery/a.jpg" lies in the
    // parent and is refused.
    pictures.relative = "gallery/pic";
    OutputPlaces places;
    // The places hold pointers to the folders above, which must outlive them.
    places.destination = &destination;
    places.thumbnails = &thumbnails;
    places.pictures = &pictures;
    places.htmlName = "index.html";
    struct Case {
        const char *path;
        bool removable;
    };
    // Numbered index pages count from 0 and numbered style and script files from 2, both without
    // leading zeros. In the thumbnail and picture folders a plain name directly inside is enough,
    // except for the run's own temporary and record names.
    const Case cases[] = {
        {"prev/a.jpg", true},
        {"gallery/pic/a.jpg.html", true},
        {"index.html", true},
        {"0index.html", true},
        {"12index.html", true},
        {"012index.html", false},
        {"x0index.html", false},
        {"index.htm", false},
        {"notes.txt", false},
        {"style.css", true},
        {"gallery.js", true},
        {"style_2.css", true},
        {"gallery_14.js", true},
        {"style_1.css", false},
        {"style_02.css", false},
        {"style_.css", false},
        {"style_2x.css", false},
        {"style.js", false},
        {"gallery/style.css", false},
        {"gallery/a.jpg", false},
        {"prev/sub/a.jpg", false},
        {"prev/../notes.txt", false},
        {"../prev/a.jpg", false},
        {"/prev/a.jpg", false},
        {"prev//a.jpg", false},
        {"./prev/a.jpg", false},
        {"prev/.", false},
        {"prev/", false},
        {"", false},
        {"prev/.tessarine-tmp-abc123", false},
        {".tessarine-manifest", false},
        {"prev/.tessarine-journal", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(may_remove_name(c.path, places), c.removable) << c.path;
    }
    // With a folder in the page name, the number goes before the whole path, not before its last
    // part.
    places.htmlName = "sub/page.html";
    EXPECT_TRUE(may_remove_name("sub/page.html", places));
    EXPECT_TRUE(may_remove_name("0sub/page.html", places));
    EXPECT_FALSE(may_remove_name("sub/0page.html", places));
}

}  // namespace
