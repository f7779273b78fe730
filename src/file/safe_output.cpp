// SPDX-License-Identifier: GPL-3.0-or-later
// Link-safe output folders, the destination's run lock and temporary files
// renamed into place.
#include "file/safe_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "file/path_join.h"

namespace {

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A fresh temporary name. The generator is per thread, so picture threads
// never share its state; O_EXCL settles the rare clash.
std::string new_temporary_name() {
    static constexpr char kCharacters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
    std::string name(kTemporaryPrefix);
    for (size_t i = 0; i < kTemporarySuffixLength; ++i) {
        name += kCharacters[pick(generator)];
    }
    return name;
}

bool is_link_at(int folder, const std::string &name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

// Opens the folder `name` inside `parent` without following a link,
// making it first when `create` asks for it and it is missing.
int open_component(int parent, const std::string &name, bool create) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST) {
            fd = ::openat(parent, name.c_str(), kFlags);
        }
    }
    return fd;
}

bool is_folder_at_descriptor(int folder, const std::string &name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

}  // namespace

bool is_temporary_output_name(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporarySuffixLength ||
        name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) {
        return false;
    }
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        if (!is_name_character(c)) {
            return false;
        }
    }
    return true;
}

int64_t time_in_nanoseconds(const struct timespec &time) {
    // Unsigned arithmetic wraps where signed would overflow.
    const uint64_t seconds = static_cast<uint64_t>(static_cast<int64_t>(time.tv_sec));
    const uint64_t nanoseconds = static_cast<uint64_t>(static_cast<int64_t>(time.tv_nsec));
    return static_cast<int64_t>(seconds * 1'000'000'000U + nanoseconds);
}

FileStamp file_stamp(const struct stat &info) {
    FileStamp stamp;
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modifiedNs = time_in_nanoseconds(info.st_mtim);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.device = static_cast<uint64_t>(info.st_dev);
    return stamp;
}

bool stamp_holds(const FileStamp &stamp, const struct stat &info) {
    const FileStamp now = file_stamp(info);
    return now.size == stamp.size && now.modifiedNs == stamp.modifiedNs &&
           (now.device != stamp.device || now.inode == stamp.inode);
}

bool is_run_record_name(std::string_view name) {
    return name == kManifestName || name == kJournalName;
}

std::string relative_folder(const std::string &folder) {
    std::string relative;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == folder.npos) {
            end = folder.size();
        }
        const std::string_view component(folder.data() + start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (!relative.empty()) {
            relative += '/';
        }
        relative += component;
    }
    return relative;
}

std::string relative_file(const std::string &relativeFolder, const std::string &name) {
    return relativeFolder.empty() ? name : relativeFolder + "/" + name;
}

bool is_single_component(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == name.npos;
}

DestinationStatus open_destination(const std::string &path, OutputFolder &folder,
                                   Failure &failure) {
    const char *where = path.empty() ? "." : path.c_str();
    FileDescriptor fd(::open(where, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        failure = system_failure(where, errno);
        return DestinationStatus::missing;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return DestinationStatus::locked;
    }
    folder.descriptor = std::move(fd);
    folder.path = path;
    return DestinationStatus::opened;
}

ReachStatus reach_folder(const OutputFolder &base, const std::string &relative, bool create,
                         OutputFolder &folder, Failure &failure) {
    FileDescriptor current(::fcntl(base.descriptor.get(), F_DUPFD_CLOEXEC, 0));
    std::string path = base.path;
    size_t start = 0;
    while (current.valid() && start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == relative.npos) {
            end = relative.size();
        }
        const std::string component = relative.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        path = AddPart(path, component);
        errno = EINVAL;
        const int next = component == ".." ? -1 : open_component(current.get(), component, create);
        if (next < 0) {
            failure = system_failure(path, errno);
            return is_link_at(current.get(), component) ? ReachStatus::link : ReachStatus::failed;
        }
        current.reset(next);
    }
    if (!current.valid()) {
        failure = system_failure(base.path, errno);
        return ReachStatus::failed;
    }
    folder.descriptor = std::move(current);
    folder.path = AddPart(base.path, relative);
    const std::string inside = relative_folder(relative);
    folder.relative = base.relative.empty() || inside.empty() ? base.relative + inside
                                                              : base.relative + "/" + inside;
    folder.record = base.record;
    return ReachStatus::reached;
}

bool lock_output_folder(const OutputFolder &folder, std::span<const OutputFolder *const> held) {
    struct stat own {};
    if (::fstat(folder.descriptor.get(), &own) != 0) {
        return true;
    }
    for (const OutputFolder *other : held) {
        struct stat info {};
        if (other != &folder && other->is_open() && ::fstat(other->descriptor.get(), &info) == 0 &&
            info.st_dev == own.st_dev && info.st_ino == own.st_ino) {
            return true;
        }
    }
    return ::flock(folder.descriptor.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

int remove_temporary_leftovers(const OutputFolder &folder) {
    const int listing = ::fcntl(folder.descriptor.get(), F_DUPFD_CLOEXEC, 0);
    DIR *directory = listing < 0 ? nullptr : ::fdopendir(listing);
    if (directory == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return 0;
    }
    std::vector<std::string> leftovers;
    while (const dirent *entry = ::readdir(directory)) {
        if (is_temporary_output_name(entry->d_name)) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    ::closedir(directory);
    int removed = 0;
    for (const std::string &name : leftovers) {
        struct stat info {};
        if (::fstatat(folder.descriptor.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(folder.descriptor.get(), name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool is_folder_at(const OutputFolder &folder, const std::string &name) {
    return is_folder_at_descriptor(folder.descriptor.get(), name);
}

// The old file is read through a descriptor that follows no link, and only
// when its size already matches, so a page of another length costs a stat.
bool keep_same_file(const OutputFolder &folder, const std::string &name, std::string_view bytes) {
    if (!folder.is_open() || !is_single_component(name)) {
        return false;
    }
    // Without O_NONBLOCK a FIFO standing at the name would hold the run in
    // its open for good; a stop signal does not end a restarted open.
    const FileDescriptor old(::openat(folder.descriptor.get(), name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!old.valid() || ::fstat(old.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) != bytes.size()) {
        return false;
    }
    std::string content(bytes.size(), '\0');
    size_t got = 0;
    while (got < content.size()) {
        const ssize_t now =
            ::pread(old.get(), content.data() + got, content.size() - got, static_cast<off_t>(got));
        if (now <= 0) {
            return false;
        }
        got += static_cast<size_t>(now);
    }
    if (content != bytes) {
        return false;
    }
    if (folder.record != nullptr) {
        folder.record->published(folder, name, file_stamp(info), true);
    }
    return true;
}

bool is_regular_file_at(const OutputFolder &folder, const std::string &name) {
    struct stat info {};
    return ::fstatat(folder.descriptor.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode);
}

void remove_output(const OutputFolder &folder, const std::string &name) {
    if (is_single_component(name)) {
        ::unlinkat(folder.descriptor.get(), name.c_str(), 0);
    }
}

bool TemporaryOutput::create(const OutputFolder &folder, mode_t mode) {
    discard();
    failure_ = Failure{folder.path, std::string(), 0};
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = new_temporary_name();
        const int fd = ::openat(folder.descriptor.get(), name.c_str(), kFlags, mode);
        if (fd >= 0) {
            folder_ = folder.descriptor.get();
            outputFolder_ = &folder;
            file_.reset(fd);
            name_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            failure_ = system_failure(folder.path, errno);
            return false;
        }
    }
    failure_ = system_failure(folder.path, EEXIST);
    return false;
}

// An unnamed file (O_TMPFILE) takes no entry of the folder until it is
// linked, so many picture threads writing into one folder change it once
// per file, not twice, and a kill leaves no leftover. Where it is refused
// (a file system without it, an old kernel), a named temporary file does,
// and its errors are the ones said.
bool TemporaryOutput::create_unnamed(const OutputFolder &folder, mode_t mode) {
    discard();
    const int fd = ::openat(folder.descriptor.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        return create(folder, mode);
    }
    folder_ = folder.descriptor.get();
    outputFolder_ = &folder;
    file_.reset(fd);
    unnamed_ = true;
    return true;
}

std::FILE *TemporaryOutput::stream() {
    if (stream_ == nullptr && file_.valid()) {
        stream_.reset(::fdopen(file_.get(), "w"));
        if (stream_ != nullptr) {
            file_.release();
        } else {
            failure_ = system_failure(outputFolder_->path, errno);
        }
    }
    return stream_.get();
}

// Closing flushes the stream's last bytes, so only its result tells
// whether the whole file reached the disk.
bool TemporaryOutput::close_file() {
    bool closed = true;
    if (stream_ != nullptr) {
        closed = std::fclose(stream_.release()) == 0;
    }
    if (file_.valid()) {
        closed = ::close(file_.release()) == 0 && closed;
    }
    return closed;
}

// The stream's last bytes, written while the file stays open (an unnamed
// file exists only as long as its descriptor).
bool TemporaryOutput::flush_file() {
    return stream_ == nullptr || (std::fflush(stream_.get()) == 0 && !std::ferror(stream_.get()));
}

int TemporaryOutput::open_descriptor() const {
    return stream_ != nullptr ? ::fileno(stream_.get()) : file_.get();
}

// Gives the unnamed file the name `name`. The /proc path links it without
// the privilege that AT_EMPTY_PATH asks for; the latter is tried where
// /proc is missing. A folder at `name` fails as a rename onto it would.
// Returns 0 when linked, else the system's error number.
int TemporaryOutput::link_unnamed(const std::string &name) {
    const std::string self = "/proc/self/fd/" + std::to_string(open_descriptor());
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno == ENOENT &&
        ::linkat(open_descriptor(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    const int error = errno;
    if (error == EEXIST && is_folder_at_descriptor(folder_, name)) {
        return EISDIR;
    }
    return error;
}

// The old entry goes first: a rename over an existing file makes some file
// systems (ext4's replace-by-rename rule) write the new file's data out at
// once, which costs more than the whole rest of a small picture. A kill in
// between leaves the name free, never cut.
void TemporaryOutput::remove_old_entry(const std::string &name, const struct stat &old) {
    if (!S_ISDIR(old.st_mode)) {
        ::unlinkat(folder_, name.c_str(), 0);
    }
}

PublishStatus TemporaryOutput::publish(const std::string &name) {
    failure_ = Failure{name, std::string(), 0};
    if (name_.empty() && !unnamed_) {
        return PublishStatus::failed;
    }
    errno = 0;
    const bool complete = unnamed_ ? flush_file() : close_file();
    if (!complete) {
        failure_ = system_failure(name, errno);
        discard();
        return PublishStatus::failed;
    }
    if (!is_single_component(name) || is_temporary_output_name(name)) {
        discard();
        return PublishStatus::failed;
    }
    struct stat written {};
    const bool sized = unnamed_ ? ::fstat(open_descriptor(), &written) == 0
                                : ::fstatat(folder_, name_.c_str(), &written, 0) == 0;
    PublishRecord *record = outputFolder_ != nullptr ? outputFolder_->record : nullptr;
    // Named before it exists: a run killed after this leaves a record that
    // names every file it may have put in place.
    if (record != nullptr) {
        std::optional<Failure> refused =
            sized ? record->before_publish(*outputFolder_, name) : system_failure(name, errno);
        if (refused) {
            failure_ = std::move(*refused);
            discard();
            return PublishStatus::failed;
        }
    }
    struct stat old {};
    bool exists = false;
    if (unnamed_) {
        // Linked first, and the old entry looked at only when there is
        // one: a name that is new, as most are, then costs the folder no
        // lookup of its own beside the link, which the picture threads
        // writing into the same folder would queue for.
        int error = link_unnamed(name);
        if (error == EEXIST) {
            // Not a folder: link_unnamed says EISDIR for one.
            exists = ::fstatat(folder_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
            if (exists) {
                remove_old_entry(name, old);
                error = link_unnamed(name);
            }
        }
        if (error != 0) {
            failure_ = system_failure(name, error);
            discard();
            return PublishStatus::failed;
        }
        unnamed_ = false;
        if (!close_file()) {
            // The last bytes did not reach the disk: the name goes again.
            failure_ = system_failure(name, errno);
            ::unlinkat(folder_, name.c_str(), 0);
            return PublishStatus::failed;
        }
    } else {
        exists = ::fstatat(folder_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists) {
            remove_old_entry(name, old);
        }
        if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
            failure_ = system_failure(name, errno);
            discard();
            return PublishStatus::failed;
        }
    }
    name_.clear();
    if (record != nullptr) {
        record->published(*outputFolder_, name, file_stamp(written), false);
    }
    return exists && S_ISLNK(old.st_mode) ? PublishStatus::replaced_link : PublishStatus::published;
}

bool TemporaryOutput::keep_if_same(const std::string &name, std::string_view bytes) {
    if (outputFolder_ == nullptr || !keep_same_file(*outputFolder_, name, bytes)) {
        return false;
    }
    discard();
    return true;
}

void TemporaryOutput::discard() {
    close_file();
    unnamed_ = false;
    if (!name_.empty()) {
        ::unlinkat(folder_, name_.c_str(), 0);
        name_.clear();
    }
}
