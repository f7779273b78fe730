// Output files created fresh, and the guard that keeps sources unchanged.
#include "gallery/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void remove_output_entry(const std::string &path) {
    ::unlink(path.c_str());
}

int create_output_descriptor(const std::string &path) {
    remove_output_entry(path);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

OutputFile create_output_file(const std::string &path) {
    const int descriptor = create_output_descriptor(path);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE *file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        return nullptr;
    }
    return OutputFile(file);
}

void ProtectedFiles::add(const std::string &path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        files_.emplace(std::pair{info.st_dev, info.st_ino}, path);
    }
    if (::stat(path.c_str(), &info) == 0) {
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
