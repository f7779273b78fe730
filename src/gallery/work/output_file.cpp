// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps sources unchanged: the files a run must not replace.
#include "gallery/work/output_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>

namespace {

// The names in `folder`, or null when it cannot be read through.
std::unique_ptr<const std::unordered_set<std::string>> folder_names(const std::string &folder) {
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return nullptr;
    }
    auto names = std::make_unique<std::unordered_set<std::string>>();
    while (const dirent *entry = ::readdir(listing)) {
        names->insert(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

}  // namespace

void ProtectedFiles::add(const std::string &path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        // Emplace keeps the first path stored for a device and inode, so the second call below
        // adds nothing for a plain file, and a hard link added later is reported under the earlier
        // path.
        files_.emplace(std::pair{info.st_dev, info.st_ino}, path);
    }
    if (::stat(path.c_str(), &info) == 0) {
        files_.emplace(std::pair{info.st_dev, info.st_ino}, path);
    }
}

// Whether the folder of `path` held no such name when it was first read.
bool ProtectedFiles::surely_absent(const std::string &path) const {
    const size_t slash = path.rfind('/');
    // The slash stays with the folder: "a/b.jpg" splits into "a/" and "b.jpg", and "/b.jpg" into
    // "/" rather than an empty folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    {
        // The shared lock must end with this block, since a std::shared_mutex cannot be upgraded
        // and taking it exclusively while still holding it would deadlock.
        const std::shared_lock<std::shared_mutex> lock(foldersLock_);
        const auto found = folders_.find(folder);
        if (found != folders_.end()) {
            return found->second != nullptr && found->second->count(name) == 0;
        }
    }
    const std::unique_lock<std::shared_mutex> lock(foldersLock_);
    auto &names = folders_[folder];
    // Another thread may have filled the entry between the two locks; a null left by an unreadable
    // folder stays in the map and answers false from then on.
    if (names == nullptr) {
        names = folder_names(folder);
    }
    return names != nullptr && names->count(name) == 0;
}

const std::string *ProtectedFiles::source_at(const std::string &path) const {
    if (files_.empty() || surely_absent(path)) {
        return nullptr;
    }
    struct stat info {};
    // The entry itself is tried before its target, so a dangling link can still match by its own
    // inode.
    for (const bool follow : {false, true}) {
        const int result = follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
        if (result == 0) {
            const auto found = files_.find({info.st_dev, info.st_ino});
            if (found != files_.end()) {
                return &found->second;
            }
        }
    }
    return nullptr;
}
