// SPDX-License-Identifier: GPL-3.0-or-later
// The update record's lines: one keyword, then fields parted by single
// spaces; texts have every space, control byte and "%" as %XX.
#include "gallery/update/update_manifest.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <utility>

namespace {

// The first line of each text is a magic word and a version. The magic is compared first, so a
// journal handed to parse_manifest, or a manifest handed to parse_journal, is damaged, whatever
// version it gives.
constexpr std::string_view kManifestMagic = "tessarine-manifest";
constexpr std::string_view kJournalMagic = "tessarine-journal";
// Version 1 kept only the size of each file; its records are trusted for
// nothing, so that a file is never removed on its size alone.
constexpr std::string_view kFormatVersion = "2";

// The outcome tokens, the skip reasons in their enum's order after them.
constexpr std::array<std::string_view, 2> kOutcomeWords = {"written", "redo"};
// outcome_word and parse_outcome both search this table, so a reason needs a row here to survive a
// write and a read. A word must differ from "written" and "redo", which parse_outcome tests first.
constexpr std::array<std::pair<SkipReason, std::string_view>, 7> kSkipWords = {{
    {SkipReason::not_a_picture, "not-a-picture"},
    {SkipReason::unreadable, "unreadable"},
    {SkipReason::too_large, "too-large"},
    {SkipReason::overwrites_source, "overwrites-source"},
    {SkipReason::path_too_long, "path-too-long"},
    {SkipReason::no_memory, "no-memory"},
    {SkipReason::no_thumbnail, "no-thumbnail"},
}};

// Covers the bytes the format itself uses: the space between fields, the line end and "%". Bytes
// from 0x80 up stand as they are. The parameter is unsigned because a signed char would make those
// bytes negative, and so below 0x20.
bool needs_escape(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '%';
}

// Turns "a b%" into "a%20b%25". A line end in a path becomes %0A, so a path can never split its
// line in two.
std::string escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (needs_escape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    // An empty text still takes its field.
    return out.empty() ? "%00" : out;
}

// Lowercase digits give -1, as escape writes uppercase ones only.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The text of an escaped field; none when an escape is broken or a byte
// stands unescaped that is always escaped. "%00" alone is the empty text;
// a NUL byte elsewhere is no path.
std::optional<std::string> unescape(std::string_view field) {
    if (field == "%00") {
        return std::string();
    }
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            // A byte that is always escaped cannot stand as it is: a raw
            // NUL would cut the path short where the system reads it.
            if (needs_escape(static_cast<unsigned char>(field[i]))) {
                return std::nullopt;
            }
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: in "%2" the "%" is at 0 and 0 + 2 reaches the
        // size 2, so it is refused, while "%20" with size 3 passes.
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        const int high = hex_value(field[i + 1]);
        const int low = hex_value(field[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        // Passes the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return out;
}

// The fields are views into `line`, so the text must outlive them. Two spaces in a row give an
// empty field between them, which then fails the caller's field count or its parsing.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // With "<=" an empty line still gives one empty field, so callers may read fields[0] without a
    // check. The loop ends because the last field sets `start` one past the size.
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == line.npos) {
            end = line.size();
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The whole field must be the number: "12x" fails because reading stops before the end, and a
// value too large for `Number` fails with an error from from_chars. A minus sign is taken for
// signed types only.
template <typename Number>
bool parse_number(std::string_view field, Number &value) {
    const char *end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && at == end && !field.empty();
}

std::string outcome_word(const ManifestEntry &entry) {
    switch (entry.outcome) {
        case RecordedOutcome::written:
            return std::string(kOutcomeWords[0]);
        case RecordedOutcome::redo:
            return std::string(kOutcomeWords[1]);
        case RecordedOutcome::skipped:
            break;
    }
    for (const auto &[reason, word] : kSkipWords) {
        if (reason == entry.skipped) {
            return std::string(word);
        }
    }
    // A skipped entry whose reason has no word is written as "redo", so the reason is lost but the
    // source is marked to be made again.
    return std::string(kOutcomeWords[1]);
}

bool parse_outcome(std::string_view word, ManifestEntry &entry) {
    // Reset first, so that a "written" or "redo" entry never carries a skip reason.
    entry.skipped = SkipReason::none;
    if (word == kOutcomeWords[0]) {
        entry.outcome = RecordedOutcome::written;
        return true;
    }
    if (word == kOutcomeWords[1]) {
        entry.outcome = RecordedOutcome::redo;
        return true;
    }
    for (const auto &[reason, skipWord] : kSkipWords) {
        if (word == skipWord) {
            entry.outcome = RecordedOutcome::skipped;
            entry.skipped = reason;
            return true;
        }
    }
    return false;
}

// The order here must match parse_stamp. A file's stamp has four numbers, while a source's has
// five, with the change time as its third.
std::string stamp_fields(const FileStamp &stamp) {
    return std::to_string(stamp.size) + " " + std::to_string(stamp.modifiedNs) + " " +
           std::to_string(stamp.inode) + " " + std::to_string(stamp.device);
}

// The stamp's four numbers from `fields` on, as stamp_fields writes them.
bool parse_stamp(const std::vector<std::string_view> &fields, size_t first, FileStamp &stamp) {
    // The count is tested first, since the reads after it index up to first + 3. On false, `stamp`
    // may be partly filled, and the callers then refuse the line.
    return fields.size() >= first + 4 && parse_number(fields[first], stamp.size) &&
           parse_number(fields[first + 1], stamp.modifiedNs) &&
           parse_number(fields[first + 2], stamp.inode) &&
           parse_number(fields[first + 3], stamp.device);
}

// Only a "file" line carries the role. A "shared" line has no field for it and reads back as a
// page, which is the role new_record gives such files.
std::string file_line(std::string_view keyword, const RecordedFile &file) {
    std::string line(keyword);
    if (keyword == "file") {
        line += file.role == RecordedRole::made ? " made" : " page";
    }
    return line + " " + stamp_fields(file.stamp) + " " + escape(file.path) + "\n";
}

bool parse_size(std::string_view width, std::string_view height, PictureSize &size) {
    return parse_number(width, size.width) && parse_number(height, size.height);
}

// A web version's size, or "- -" for none.
bool parse_optional_size(std::string_view width, std::string_view height,
                         std::optional<PictureSize> &size) {
    // Both fields must be "-". A lone one, as in "- 600", falls through to parse_size and fails
    // there as a number.
    if (width == "-" && height == "-") {
        size.reset();
        return true;
    }
    // emplace makes an empty size in place for the numbers to be read into. After a failure it
    // holds a half-read size, which parse_source answers by refusing the line.
    return parse_size(width, height, size.emplace());
}

std::string size_fields(const PictureSize &size) {
    return std::to_string(size.width) + " " + std::to_string(size.height);
}

// The fields after "source": path, the stamp's five numbers, outcome,
// picture size, thumbnail size, 2x thumbnail, web version size, file
// bytes, date taken, and the order's date where a date order kept one (a
// record of a run that sorted by name ends before it).
bool parse_source(const std::vector<std::string_view> &fields, ManifestEntry &entry) {
    // Counts the keyword too: 1 keyword, 1 path, 5 stamp numbers, 1 outcome, 2 + 2 sizes, 1 for
    // 2x, 2 for the web version, 1 for bytes and 1 date make 17. The order's date is the 18th.
    if (fields.size() != 17 && fields.size() != 18) {
        return false;
    }
    const auto source = unescape(fields[1]);
    const auto date = unescape(fields[16]);
    // A missing 18th field stands for an empty text, not for a broken one, so the check below
    // passes it.
    const auto orderDate =
        fields.size() == 18 ? unescape(fields[17]) : std::optional<std::string>(std::string());
    // Read as an int because from_chars has no overload for bool; anything but 0 or 1 is refused
    // below.
    int doubled = 0;
    SourceStamp &stamp = entry.stamp;
    ShownOutputs &shown = entry.shown;
    if (!source || !date || !orderDate || !parse_number(fields[2], stamp.size) ||
        !parse_number(fields[3], stamp.modifiedNs) || !parse_number(fields[4], stamp.changedNs) ||
        !parse_number(fields[5], stamp.inode) || !parse_number(fields[6], stamp.device) ||
        !parse_outcome(fields[7], entry) || !parse_size(fields[8], fields[9], shown.full) ||
        !parse_size(fields[10], fields[11], shown.thumbnail) ||
        !parse_number(fields[12], doubled) || doubled < 0 || doubled > 1 ||
        !parse_optional_size(fields[13], fields[14], shown.webVersion) ||
        !parse_number(fields[15], shown.fileBytes)) {
        return false;
    }
    entry.source = *source;
    entry.dateTaken = *date;
    entry.orderDate = *orderDate;
    shown.thumbnail2x = doubled == 1;
    return true;
}

bool same_size(const PictureSize &a, const PictureSize &b) {
    return a.width == b.width && a.height == b.height;
}

// The two has_value results are compared before the sizes, so when a.webVersion is set,
// b.webVersion is known to be set as well and may be dereferenced.
bool same_shown(const ShownOutputs &a, const ShownOutputs &b) {
    return same_size(a.full, b.full) && same_size(a.thumbnail, b.thumbnail) &&
           a.thumbnail2x == b.thumbnail2x && a.webVersion.has_value() == b.webVersion.has_value() &&
           (!a.webVersion || same_size(*a.webVersion, *b.webVersion)) && a.fileBytes == b.fileBytes;
}

// "file made|page STAMP PATH" or "shared STAMP PATH", STAMP being the
// size, modification time, inode and device.
bool parse_file(const std::vector<std::string_view> &fields, RecordedFile &file) {
    const bool shared = fields[0] == "shared";
    // Where the stamp starts: a "file" line has its role in field 1, a "shared" line has none.
    // Four stamp numbers and the path follow, so the lines have 7 and 6 fields.
    const size_t first = shared ? 1 : 2;
    if (fields.size() != first + 5) {
        return false;
    }
    if (!shared) {
        if (fields[1] != "made" && fields[1] != "page") {
            return false;
        }
        file.role = fields[1] == "made" ? RecordedRole::made : RecordedRole::page;
    } else {
        file.role = RecordedRole::page;
    }
    const auto path = unescape(fields[first + 4]);
    if (!path || path->empty() || !parse_stamp(fields, first, file.stamp)) {
        return false;
    }
    file.path = *path;
    return true;
}

// Walks the text's lines; false when one is not whole (no line end).
template <typename Visit>
bool for_each_line(std::string_view text, Visit visit) {
    // A visitor that returns false ends the walk with true, so true does not mean that every line
    // was accepted. parse_manifest asks the parser's whole() as well.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == text.npos) {
            return false;
        }
        if (!visit(text.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return true;
}

// The body of a manifest after its first line.
class ManifestParser {
  public:
    // Lines are added to `manifest` as they come, a damaged one included, so the caller must clear
    // it when whole() is false.
    explicit ManifestParser(Manifest &manifest) : manifest_(manifest) {}

    // Takes one line; false stops the walk (the end, or a damaged line).
    bool take(std::string_view line) {
        const std::vector<std::string_view> fields = split_fields(line);
        // Nothing may follow the count line, not even an empty line.
        if (ended_) {
            damaged_ = true;
        } else if (fields[0] == "fingerprint" && fields.size() == 2 && !fingerprinted_) {
            const auto text = unescape(fields[1]);
            damaged_ = !text;
            manifest_.fingerprint = text.value_or("");
            fingerprinted_ = true;
        } else if (fields[0] == "source" && fingerprinted_) {
            ManifestEntry entry;
            damaged_ = !parse_source(fields, entry);
            manifest_.entries.push_back(std::move(entry));
        } else if (fields[0] == "file" && !manifest_.entries.empty()) {
            // A file belongs to the last source line before it, so the order of the lines carries
            // the ownership.
            RecordedFile file;
            damaged_ = !parse_file(fields, file);
            manifest_.entries.back().files.push_back(std::move(file));
            ++files_;
        } else if (fields[0] == "shared" && fingerprinted_) {
            RecordedFile file;
            damaged_ = !parse_file(fields, file);
            manifest_.shared.push_back(std::move(file));
            ++files_;
        } else if (fields[0] == "album" && fields.size() == 2 && fingerprinted_) {
            const auto folder = unescape(fields[1]);
            damaged_ = !folder || folder->empty();
            manifest_.albums.push_back(folder.value_or(""));
        } else if (fields[0] == "end" && fields.size() == 3) {
            // The counts catch a record that lost whole lines in its middle. Two sources with
            // three files between them and one shared file need "end 2 4"; albums are not counted.
            size_t entries = 0;
            size_t files = 0;
            damaged_ = !parse_number(fields[1], entries) || !parse_number(fields[2], files) ||
                       entries != manifest_.entries.size() || files != files_;
            ended_ = true;
        } else {
            damaged_ = true;
        }
        return !damaged_;
    }

    // True when the body was whole: it ended with its count line.
    bool whole() const { return ended_ && !damaged_; }

  private:
    Manifest &manifest_;
    bool fingerprinted_ = false;
    bool ended_ = false;
    bool damaged_ = false;
    size_t files_ = 0;
};

}  // namespace

// Compares field by field, so a field added to ManifestEntry must be added here too, or two
// differing entries would pass as equal.
bool operator==(const ManifestEntry &a, const ManifestEntry &b) {
    return a.source == b.source && a.stamp == b.stamp && a.outcome == b.outcome &&
           a.skipped == b.skipped && same_shown(a.shown, b.shown) && a.dateTaken == b.dateTaken &&
           a.orderDate == b.orderDate && a.files == b.files;
}

bool Manifest::operator==(const Manifest &other) const {
    return fingerprint == other.fingerprint && entries == other.entries && shared == other.shared &&
           albums == other.albums;
}

std::optional<SourceStamp> stamp_source(const std::string &path, mode_t *mode) {
    struct stat info {};
    // On failure `mode` is left untouched, so a caller should give it a starting value, as
    // plan_entries does with 0.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    if (mode != nullptr) {
        *mode = info.st_mode;
    }
    SourceStamp stamp;
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modifiedNs = time_in_nanoseconds(info.st_mtim);
    stamp.changedNs = time_in_nanoseconds(info.st_ctim);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.device = static_cast<uint64_t>(info.st_dev);
    return stamp;
}

ManifestRead parse_manifest(std::string_view text, Manifest &manifest) {
    manifest = Manifest();
    const size_t firstEnd = text.find('\n');
    if (firstEnd == text.npos) {
        return ManifestRead::damaged;
    }
    const std::vector<std::string_view> head = split_fields(text.substr(0, firstEnd));
    if (head.size() != 2 || head[0] != kManifestMagic) {
        return ManifestRead::damaged;
    }
    // Tested before any other line is read, since another version's lines need not follow these
    // rules. The comparison is by text, so "02" is not "2".
    if (head[1] != kFormatVersion) {
        return ManifestRead::unknown_version;
    }
    ManifestParser parser(manifest);
    const bool linesWhole = for_each_line(text.substr(firstEnd + 1),
                                          [&](std::string_view line) { return parser.take(line); });
    if (!linesWhole || !parser.whole()) {
        // Drops the entries read before the damage, so a caller never sees part of a record.
        manifest = Manifest();
        return ManifestRead::damaged;
    }
    return ManifestRead::read;
}

// The order matters to ManifestParser: the fingerprint comes before all entries, each source
// before its own files, and the count line last.
std::string format_manifest(const Manifest &manifest) {
    std::string text;
    text += std::string(kManifestMagic) + " " + std::string(kFormatVersion) + "\n";
    text += "fingerprint " + escape(manifest.fingerprint) + "\n";
    size_t files = 0;
    for (const ManifestEntry &entry : manifest.entries) {
        const SourceStamp &stamp = entry.stamp;
        // The fields stand in the order parse_source indexes them. A missing web version is
        // written as "- -", two fields, so that those after it keep their places.
        text += "source " + escape(entry.source) + " " + std::to_string(stamp.size) + " " +
                std::to_string(stamp.modifiedNs) + " " + std::to_string(stamp.changedNs) + " " +
                std::to_string(stamp.inode) + " " + std::to_string(stamp.device) + " " +
                outcome_word(entry) + " " + size_fields(entry.shown.full) + " " +
                size_fields(entry.shown.thumbnail) + " " + (entry.shown.thumbnail2x ? "1" : "0") +
                " " + (entry.shown.webVersion ? size_fields(*entry.shown.webVersion) : "- -") +
                " " + std::to_string(entry.shown.fileBytes) + " " + escape(entry.dateTaken);
        // Without an order date the line ends at 17 fields, which parse_source reads back as an
        // empty one.
        if (!entry.orderDate.empty()) {
            text += ' ';
            text += escape(entry.orderDate);
        }
        text += '\n';
        for (const RecordedFile &file : entry.files) {
            text += file_line("file", file);
        }
        files += entry.files.size();
    }
    for (const RecordedFile &file : manifest.shared) {
        text += file_line("shared", file);
    }
    files += manifest.shared.size();
    for (const std::string &album : manifest.albums) {
        text += "album " + escape(album) + "\n";
    }
    text += "end " + std::to_string(manifest.entries.size()) + " " + std::to_string(files) + "\n";
    return text;
}

std::string journal_header() {
    return std::string(kJournalMagic) + " " + std::string(kFormatVersion) + "\n";
}

// UpdateSession::before_publish writes this line before the file takes its name, and
// journal_placed_line's follows from published. The line end matters: without it parse_journal
// passes the line over.
std::string journal_line(const std::string &path) {
    return "put " + escape(path) + "\n";
}

std::string journal_placed_line(const std::string &path, const FileStamp &stamp) {
    return "placed " + stamp_fields(stamp) + " " + escape(path) + "\n";
}

namespace {

// One line of a journal after its first: "put PATH" or "placed STAMP PATH".
bool parse_journal_line(std::string_view line, Journal &journal) {
    const std::vector<std::string_view> fields = split_fields(line);
    if (fields[0] == "put" && fields.size() == 2) {
        const auto path = unescape(fields[1]);
        if (!path || path->empty()) {
            return false;
        }
        journal.paths.push_back(*path);
        return true;
    }
    RecordedFile placed;
    // The count is tested before fields[5] is read: keyword, four stamp numbers and path make 6.
    // Any other count leaves no path, and the line is refused.
    const auto path = fields.size() == 6 ? unescape(fields[5]) : std::nullopt;
    if (fields[0] != "placed" || !path || path->empty() || !parse_stamp(fields, 1, placed.stamp)) {
        return false;
    }
    placed.path = *path;
    journal.placed.push_back(std::move(placed));
    return true;
}

}  // namespace

ManifestRead parse_journal(std::string_view text, Journal &journal) {
    journal = Journal();
    const size_t firstEnd = text.find('\n');
    // Without a line end the head is taken from an empty text, which gives one field, and the test
    // below refuses it.
    const std::vector<std::string_view> head =
        split_fields(text.substr(0, firstEnd == text.npos ? 0 : firstEnd));
    if (firstEnd == text.npos || head.size() != 2 || head[0] != kJournalMagic) {
        return ManifestRead::damaged;
    }
    if (head[1] != kFormatVersion) {
        return ManifestRead::unknown_version;
    }
    bool valid = true;
    size_t start = firstEnd + 1;
    while (valid && start < text.size()) {
        const size_t end = text.find('\n', start);
        // Unlike a manifest, a journal has no count line, so a cut tail is no damage: "put a.jpg",
        // its line end and then "put b.j" give a.jpg alone.
        if (end == text.npos) {
            break;
        }
        valid = parse_journal_line(text.substr(start, end - start), journal);
        start = end + 1;
    }
    // One complete line that does not parse voids the paths before it too. UpdateSession then
    // treats the journal as damaged, and open_journal drops the earlier record with it.
    if (!valid) {
        journal = Journal();
        return ManifestRead::damaged;
    }
    return ManifestRead::read;
}
