// The guard that keeps sources unchanged: the files a run must not replace.
#include "gallery/output_file.h"

#include <sys/stat.h>

// Recognises a file by device and inode, not by spelling, so another path or a hard link to a
// remembered source still matches.
void ProtectedFiles::add(const std::string &path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        files_.emplace(std::pair{info.st_dev, info.st_ino}, path);
    }
    if (::stat(path.c_str(), &info) == 0) {
        // For a plain file this key is already there and emplace changes nothing; the first path
        // added stays the one reported.
        files_.emplace(std::pair{info.st_dev, info.st_ino}, path);
    }
}

const std::string *ProtectedFiles::source_at(const std::string &path) const {
    if (files_.empty()) {
        return nullptr;
    }
    struct stat info {};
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
