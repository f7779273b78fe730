// SPDX-License-Identifier: GPL-3.0-or-later
// Removal of an earlier run's files, held to the names this run's plan could
// give and to regular files that are no sources.
#include "gallery/update/update_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <set>
#include <vector>

#include "file/regular_file.h"
#include "file/report.h"
#include "gallery/update/unchanged.h"
#include "styles/common/page_names.h"
#include "styles/style.h"

namespace {

// Removes files that earlier runs recorded, and counts files in the output folders that this run
// did not write. EarlierFiles gathers paths and their stamps from records and journals, and its
// remove sends each path through remove_earlier_output, which checks the name, then the folder,
// then the file, then the stamps, before it unlinks. An earlier album is handled the same way
// inside its own folder, with its own record as the list, and then its sub-albums in turn. Records
// must therefore be added before remove is called, and an album's record must be read before it is
// deleted.
bool is_plain_relative(const std::string &relative) {
    if (relative.empty() || relative.front() == '/' || relative_folder(relative) != relative) {
        return false;
    }
    size_t start = 0;
    // Each part between slashes is compared whole, so "a/../b" is refused while "a/..b" passes.
    // The last part sets start to one past the size, which ends the loop.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == relative.npos) {
            end = relative.size();
        }
        if (relative.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// `relative` split at its last "/": the folder ("" for the destination)
// and the name in it.
std::pair<std::string, std::string> split_last(const std::string &relative) {
    const size_t slash = relative.rfind('/');
    if (slash == relative.npos) {
        return {"", relative};
    }
    return {relative.substr(0, slash), relative.substr(slash + 1)};
}

bool in_folder(const OutputFolder *folder, const std::string &relativeFolder) {
    return folder != nullptr && folder->is_open() && folder->relative == relativeFolder;
}

// A regular file of `folder` named `name` that is no source.
bool is_own_regular_file(int folder, const std::string &name, const ProtectedFiles *sources,
                         struct stat &info) {
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) &&
           (sources == nullptr || !sources->contains_file(info.st_dev, info.st_ino));
}

std::vector<std::string> names_in(const OutputFolder &folder) {
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so the listing works on a copy and the folder's
    // own stays open.
    const int listing = ::fcntl(folder.descriptor.get(), F_DUPFD_CLOEXEC, 0);
    DIR *directory = listing < 0 ? nullptr : ::fdopendir(listing);
    if (directory == nullptr) {
        // When fdopendir fails it has not taken over the copy, which must be closed here.
        if (listing >= 0) {
            ::close(listing);
        }
        return names;
    }
    // The copy shares the folder descriptor's position, which an earlier
    // listing may have left at the end.
    ::rewinddir(directory);
    while (const dirent *entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (is_single_component(name) && !is_temporary_output_name(name) &&
            !is_run_record_name(name)) {
            names.push_back(name);
        }
    }
    ::closedir(directory);
    return names;
}

}  // namespace

bool is_index_page_path(const std::string &relative, const std::string &htmlName) {
    if (relative == relative_folder(htmlName)) {
        return true;
    }
    // page_name(i) is the number i - 1 before the name: "0index.html" on.
    for (size_t digits = 1; digits <= 9 && digits < relative.size(); ++digits) {
        // Every length of leading digits is tried, because the page name may itself begin with
        // digits. For "12index.html" the number "1" gives "1index.html", which differs, and "12"
        // then matches. At most nine digits are read, so the value fits an int.
        const char last = relative[digits - 1];
        if (last < '0' || last > '9') {
            break;
        }
        const std::string number = relative.substr(0, digits);
        int value = 0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        // Turning the value back into text refuses leading zeros, such as "01".
        if (std::to_string(value) == number &&
            relative_folder(page_name(value + 1, htmlName)) == relative) {
            return true;
        }
    }
    return false;
}

// Takes the names from all page styles, not just the current one, so files left by a run in
// another style are recognised too.
bool is_shared_file_path(const std::string &relative) {
    std::vector<std::string> names;
    for (const GalleryStyle *style : page_styles()) {
        for (const std::string &name : style->shared_files()) {
            names.push_back(name);
        }
    }
    for (const std::string &shared : names) {
        if (relative == shared) {
            return true;
        }
        // Or numbered past a source of the same name: "style_2.css".
        const size_t dot = shared.rfind('.');
        const std::string stem = shared.substr(0, dot) + "_";
        const std::string extension = shared.substr(dot);
        // The strict size check leaves at least one character for the number and keeps the stem
        // and the extension from overlapping.
        if (relative.size() <= stem.size() + extension.size() || relative.rfind(stem, 0) != 0 ||
            !relative.ends_with(extension)) {
            continue;
        }
        const std::string number =
            relative.substr(stem.size(), relative.size() - stem.size() - extension.size());
        int value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole middle part must be a plain number from 2 up: "style_1.css", "style_02.css"
        // and "style_2x.css" are all refused, as is a number too large for an int.
        if (error == std::errc() && end == number.data() + number.size() && value >= 2 &&
            std::to_string(value) == number) {
            return true;
        }
    }
    return false;
}

// In the thumbnail and picture folders any name that passes the first checks will do; elsewhere
// the whole path must be that of an index page or a shared file. It looks only at text and never
// at the disk.
bool may_remove_name(const std::string &relative, const OutputPlaces &places) {
    if (!is_plain_relative(relative)) {
        return false;
    }
    const auto [folder, name] = split_last(relative);
    if (!is_single_component(name) || is_temporary_output_name(name) || is_run_record_name(name)) {
        return false;
    }
    return in_folder(places.thumbnails, folder) || in_folder(places.pictures, folder) ||
           is_index_page_path(relative, places.htmlName) || is_shared_file_path(relative);
}

// Only a file that no longer matches its stamps comes back as kept. Everything else that was not
// removed is absent: a name that may not go, a folder not reached, a source, or an unlink that
// failed.
EarlierFile remove_earlier_output(const std::string &relative, std::span<const FileStamp> stamps,
                                  const OutputPlaces &places) {
    if (places.destination == nullptr || !places.destination->is_open() ||
        !may_remove_name(relative, places)) {
        return EarlierFile::absent;
    }
    const auto [folderPath, name] = split_last(relative);
    OutputFolder folder;
    Failure failure;
    if (reach_folder(*places.destination, folderPath, false, folder, failure) !=
        ReachStatus::reached) {
        return EarlierFile::absent;
    }
    struct stat info {};
    if (!is_own_regular_file(folder.descriptor.get(), name, places.sources, info)) {
        return EarlierFile::absent;
    }
    // With no stamps nothing can match, so a path known by name alone is kept.
    if (!earlier_file_unchanged(info, stamps)) {
        return EarlierFile::kept;
    }
    return ::unlinkat(folder.descriptor.get(), name.c_str(), 0) == 0 ? EarlierFile::removed
                                                                     : EarlierFile::absent;
}

void EarlierFiles::add(const std::string &path, const FileStamp *stamp) {
    // The lookup creates the entry even without a stamp, so the path is still visited by remove.
    // Several stamps may gather for one path, and matching one of them is enough.
    std::vector<FileStamp> &known = stamps_[path];
    if (stamp != nullptr) {
        known.push_back(*stamp);
    }
}

void EarlierFiles::add_record(const Manifest &record) {
    for (const ManifestEntry &entry : record.entries) {
        for (const RecordedFile &file : entry.files) {
            add(file.path, &file.stamp);
        }
    }
    for (const RecordedFile &file : record.shared) {
        add(file.path, &file.stamp);
    }
}

// The plain paths carry no stamp and cannot cause a removal by themselves; a file can go only if a
// placed entry or a record supplies a stamp that fits.
void EarlierFiles::add_journal(const Journal &journal) {
    for (const std::string &path : journal.paths) {
        add(path, nullptr);
    }
    for (const RecordedFile &file : journal.placed) {
        add(file.path, &file.stamp);
    }
}

void EarlierFiles::remove(const OutputPlaces &places,
                          const std::function<bool(const std::string &)> &written,
                          CleanupCounts &counts) const {
    for (const auto &[path, stamps] : stamps_) {
        // An empty function is allowed and means that no path counts as written.
        if (written && written(path)) {
            continue;
        }
        switch (remove_earlier_output(path, stamps, places)) {
            case EarlierFile::removed:
                ++counts.removed;
                report_debug("Update: removed %s\n", path.c_str());
                break;
            case EarlierFile::kept:
                counts.kept.push_back(path);
                report_debug("Update: kept %s, changed since the last run\n", path.c_str());
                break;
            case EarlierFile::absent:
                break;
        }
    }
}

namespace {

// Sub-albums deeper than this are left alone: no gallery nests so far, and
// the walk stays bounded whatever a record says.
constexpr int kMaxAlbumDepth = 64;

// A record larger than this is taken as damaged and its album left alone.
constexpr uint64_t kMaxRecordBytes = uint64_t{1} << 30;

// Reaches `relative` in `base` as a folder of its own (its places named
// from it), without making it or following a link.
bool reach_own(const OutputFolder &base, const std::string &relative, OutputFolder &folder) {
    Failure failure;
    if (reach_folder(base, relative, false, folder, failure) != ReachStatus::reached) {
        return false;
    }
    // Cleared so that paths found inside are named from this folder, as its own record names them.
    folder.relative.clear();
    folder.record = nullptr;
    return true;
}

// `path` (relative to an album folder) as its parent names it.
std::string in_album(const std::string &folder, const std::string &path) {
    return folder + "/" + path;
}

// Works from the inside out: listed files, then sub-albums, then the records, then the emptied
// folders. The sub-albums are known only from this album's record, so it has to be parsed before
// anything goes, and an album without a readable one is left untouched.
void remove_album_at(const OutputFolder &parent, const std::string &folder,
                     const OutputPlaces &places, const std::string &thumbnailFolder,
                     const std::string &pictureFolder, int depth, CleanupCounts &counts) {
    OutputFolder album;
    if (depth > kMaxAlbumDepth || !is_single_component(folder) ||
        is_temporary_output_name(folder) || is_run_record_name(folder) ||
        !reach_own(parent, folder, album)) {
        return;
    }
    const Result<std::string> text =
        read_whole_file_at(album.descriptor.get(), kManifestName, kMaxRecordBytes);
    Manifest record;
    if (!text || parse_manifest(*text, record) != ManifestRead::read) {
        return;
    }
    EarlierFiles listed;
    listed.add_record(record);
    // A journal of another version, or a damaged one, names nothing
    // that may go; its paths stay as they stand.
    Journal journal;
    if (const auto journalText =
            read_whole_file_at(album.descriptor.get(), kJournalName, kMaxRecordBytes);
        journalText && parse_journal(*journalText, journal) == ManifestRead::read) {
        listed.add_journal(journal);
    }
    OutputFolder thumbnails;
    OutputFolder pictures;
    // The copy keeps the page name and the sources, while its three folders are pointed at this
    // album's own.
    OutputPlaces inside = places;
    inside.destination = &album;
    inside.thumbnails = reach_own(album, thumbnailFolder, thumbnails) ? &thumbnails : nullptr;
    inside.pictures = reach_own(album, pictureFolder, pictures) ? &pictures : nullptr;
    // reach_own left the path empty, which would make every name directly in the album folder
    // count as one in the thumbnail folder. With the path set again, a recorded "prev/a.jpg"
    // matches the folder "prev" and a file beside it does not.
    if (inside.thumbnails != nullptr) {
        thumbnails.relative = relative_folder(thumbnailFolder);
    }
    if (inside.pictures != nullptr) {
        pictures.relative = relative_folder(pictureFolder);
    }
    // Counted apart from the parent's so that kept paths can be prefixed on the way up:
    // "prev/a.jpg" kept in album "b" inside "a" becomes "b/prev/a.jpg" and then "a/b/prev/a.jpg".
    CleanupCounts own;
    listed.remove(inside, nullptr, own);
    // Passes the caller's places on, since each level replaces the folders with its own. The depth
    // grows by one per level, so a record that nests without end stops at the limit.
    for (const std::string &sub : record.albums) {
        remove_album_at(album, sub, places, thumbnailFolder, pictureFolder, depth + 1, own);
    }
    counts.removed += own.removed;
    for (const std::string &path : own.kept) {
        counts.kept.push_back(in_album(folder, path));
    }
    // Both records go even when some files were kept, but only after the files and sub-albums they
    // name have been dealt with.
    for (const std::string_view name : {kJournalName, kManifestName}) {
        ::unlinkat(album.descriptor.get(), std::string(name).c_str(), 0);
    }
    // Folders go only when nothing is left in them: a folder that still
    // holds anything, the user's or not, stays.
    for (const std::string &place : {thumbnailFolder, pictureFolder}) {
        const std::string relative = relative_folder(place);
        // Only a folder directly in the album is tried: "prev" may go, "a/prev" stays, and an
        // empty path would mean the album folder itself. AT_REMOVEDIR fails on a folder that is
        // not empty.
        if (!relative.empty() && relative.find('/') == std::string::npos) {
            ::unlinkat(album.descriptor.get(), relative.c_str(), AT_REMOVEDIR);
        }
    }
    ::unlinkat(parent.descriptor.get(), folder.c_str(), AT_REMOVEDIR);
}

}  // namespace

void remove_earlier_album(const std::string &folder, const OutputPlaces &places,
                          const std::string &thumbnailFolder, const std::string &pictureFolder,
                          CleanupCounts &counts) {
    // A folder this run uses for its thumbnails or pictures is not taken for an old album,
    // whatever record it holds.
    if (places.destination == nullptr || !places.destination->is_open() ||
        in_folder(places.thumbnails, folder) || in_folder(places.pictures, folder)) {
        return;
    }
    remove_album_at(*places.destination, folder, places, thumbnailFolder, pictureFolder, 0, counts);
}

// Unlike in remove, `written` is called without a check here, so it must hold a function.
int count_unwritten_files(const OutputPlaces &places,
                          const std::function<bool(const std::string &)> &written) {
    // A set of paths, so a file reached through two of the places, as when thumbnails and pictures
    // share a folder, counts once.
    std::set<std::string> counted;
    const auto count_in = [&](const OutputFolder *folder, bool onlyIndexPages) {
        if (folder == nullptr || !folder->is_open()) {
            return;
        }
        for (const std::string &name : names_in(*folder)) {
            const std::string relative = relative_file(folder->relative, name);
            struct stat info {};
            // The name checks come first, so the disk is asked only about files that could still
            // count.
            if ((onlyIndexPages && !is_index_page_path(relative, places.htmlName)) ||
                written(relative) ||
                !is_own_regular_file(folder->descriptor.get(), name, places.sources, info)) {
                continue;
            }
            counted.insert(relative);
        }
    };
    count_in(places.thumbnails, false);
    count_in(places.pictures, false);
    // Other files may lie beside the pages in the destination, so only names an index page could
    // have are counted there.
    count_in(places.destination, true);
    return static_cast<int>(counted.size());
}
