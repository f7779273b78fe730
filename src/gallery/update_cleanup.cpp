// Removal of an earlier run's files, held to the names this run's plan could
// give and to regular files that are no sources.
#include "gallery/update_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <set>
#include <vector>

#include "gallery/index_page.h"

namespace {

// Decides which files of an earlier run may go, removes them one at a time, and counts the files a
// run left unwritten. A path first has to pass tests on its text alone: plain and relative, then
// in an output folder or an index page's name. Only then is the disk consulted, through an open
// folder descriptor, to see that the name is a regular file and no source. Removal and counting
// share that last test, and a refusal or failed call just yields false or leaves the file
// uncounted.
bool is_plain_relative(const std::string &relative) {
    if (relative.empty() || relative.front() == '/' || relative_folder(relative) != relative) {
        return false;
    }
    // Compares whole parts, so "a/../b" is refused at its second part while "a..b" passes. The
    // last part ends at the string's size, which puts start one past it and ends the loop.
    size_t start = 0;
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

// The match is exact: a file in a subfolder of an output folder does not count as being in it.
bool in_folder(const OutputFolder *folder, const std::string &relativeFolder) {
    return folder != nullptr && folder->is_open() && folder->relative == relativeFolder;
}

// A regular file of `folder` named `name` that is no source.
bool is_own_regular_file(int folder, const std::string &name, const ProtectedFiles *sources,
                         struct stat &info) {
    // Not following links makes a symbolic link fail the regular-file test instead of being judged
    // by its target. Sources are matched by device and inode, so one reached under another path or
    // hard link is still recognised.
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) &&
           (sources == nullptr || !sources->contains_file(info.st_dev, info.st_ino));
}

std::vector<std::string> names_in(const OutputFolder &folder) {
    std::vector<std::string> names;
    // closedir closes the descriptor given to fdopendir, so a duplicate is handed over and the
    // folder's own stays open for the caller.
    const int listing = ::fcntl(folder.descriptor.get(), F_DUPFD_CLOEXEC, 0);
    DIR *directory = listing < 0 ? nullptr : ::fdopendir(listing);
    if (directory == nullptr) {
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
        const char last = relative[digits - 1];
        if (last < '0' || last > '9') {
            break;
        }
        const std::string number = relative.substr(0, digits);
        int value = 0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        // Turning the value back into text rejects leading zeros: "00" reads as 0, which gives
        // "0".
        if (std::to_string(value) == number &&
            relative_folder(page_name(value + 1, htmlName)) == relative) {
            return true;
        }
    }
    return false;
}

bool may_remove_name(const std::string &relative, const OutputPlaces &places) {
    if (!is_plain_relative(relative)) {
        return false;
    }
    const auto [folder, name] = split_last(relative);
    if (!is_single_component(name) || is_temporary_output_name(name) || is_run_record_name(name)) {
        return false;
    }
    // Any name left by now is accepted in the two output folders; elsewhere, only an index page's.
    return in_folder(places.thumbnails, folder) || in_folder(places.pictures, folder) ||
           is_index_page_path(relative, places.htmlName);
}

bool remove_earlier_output(const std::string &relative, const OutputPlaces &places) {
    if (places.destination == nullptr || !places.destination->is_open() ||
        !may_remove_name(relative, places)) {
        return false;
    }
    const auto [folderPath, name] = split_last(relative);
    OutputFolder folder;
    std::string where;
    if (reach_folder(*places.destination, folderPath, false, folder, where) !=
        ReachStatus::reached) {
        return false;
    }
    struct stat info {};
    // The check and the unlink use the same folder descriptor, so the folder's path is not
    // resolved again between them. Without AT_REMOVEDIR, unlinkat does not remove a directory.
    return is_own_regular_file(folder.descriptor.get(), name, places.sources, info) &&
           ::unlinkat(folder.descriptor.get(), name.c_str(), 0) == 0;
}

int count_unwritten_files(const OutputPlaces &places,
                          const std::function<bool(const std::string &)> &written) {
    // A set of relative paths counts a file once even when two of the places are the same folder.
    std::set<std::string> counted;
    const auto count_in = [&](const OutputFolder *folder, bool onlyIndexPages) {
        if (folder == nullptr || !folder->is_open()) {
            return;
        }
        for (const std::string &name : names_in(*folder)) {
            const std::string relative = relative_file(folder->relative, name);
            struct stat info {};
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
    // The destination may hold files unrelated to the gallery, so only index page names are
    // counted there.
    count_in(places.destination, true);
    return static_cast<int>(counted.size());
}
