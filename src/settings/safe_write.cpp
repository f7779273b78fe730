// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary file, fsync and rename, so that the old settings file survives
// every failure; in place only where the folder takes no new file.
#include "settings/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "file/file_descriptor.h"

namespace {

// The kernel's own bound on the links one path may pass through.
constexpr int kMostLinksFollowed = 40;

// Sets `target` to the file a write to `path` must replace: the end of the
// chain of symbolic links that starts at `path`, or `path` itself. A link
// that leads to no file yet leads to the file the save creates. Returns 0,
// or ELOOP for a chain that does not end.
int follow_links(const std::string &path, std::string &target) {
    target = path;
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error) {
            return error.value();
        }
        // A relative link is read from the folder that holds it.
        target = link.is_absolute() ? link.string()
                                    : (std::filesystem::path(target).parent_path() / link).string();
    }
    return ELOOP;
}

// Writes all of `bytes` from the descriptor's position; 0 or errno.
int write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// Creates a new, uniquely named file beside `target` with the permissions
// a plain creation gets (0666 under the umask) and sets `descriptor` and
// `name` to it; returns 0, or the error that refused it.
int create_temporary_beside(const std::string &target, FileDescriptor &descriptor,
                            std::string &name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A short hidden name, so that even a target name near the length
        // limit of its file system leaves room for it.
        const auto parent = std::filesystem::path(target).parent_path();
        name = (parent / (".tessarine-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++) + ".tmp"))
                   .string();
        descriptor.reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (descriptor.valid()) {
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Sets `names` to the names of the extended attributes of `path` (none on
// a file system without them); returns 0, or the error that kept them
// from being listed.
int attribute_names(const std::string &path, std::vector<std::string> &names) {
    names.clear();
    // A list that grows between asking its size and reading it is asked
    // again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? 0 : errno;  // a file system without attributes
        }
        std::vector<char> list(static_cast<size_t>(size));
        const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        for (ssize_t at = 0; at < got;) {
            names.emplace_back(list.data() + at);
            at += static_cast<ssize_t>(names.back().size()) + 1;
        }
        return 0;
    }
    return ERANGE;
}

// Sets `value` to the value of attribute `name` of `path`; returns 0, or
// the error that kept it from being read.
int attribute_value(const std::string &path, const std::string &name, std::vector<char> &value) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            return errno;
        }
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
    return ERANGE;
}

bool is_user_attribute(const std::string &name) {
    return name.rfind("user.", 0) == 0;
}

// Gives the new file the extended attributes of `from`; 0 or errno. A user.*
// attribute that cannot be kept fails the save, since the user would lose
// it (the file's comment is one); the system's own namespaces (security.*,
// trusted.*, system.*) are kept where the system lets us and else left to
// it, as it sets them on a new file itself.
int copy_attributes(const std::string &from, int to) {
    std::vector<std::string> names;
    if (const int error = attribute_names(from, names); error != 0) {
        return error;
    }
    std::vector<char> value;
    for (const std::string &name : names) {
        if (const int error = attribute_value(from, name, value); error != 0) {
            if (error == ENODATA) {
                continue;  // removed since it was listed
            }
            if (is_user_attribute(name)) {
                return error;
            }
            continue;
        }
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 &&
            is_user_attribute(name)) {
            return errno;
        }
    }
    return 0;
}

// Gives the new file what the replaced one had: its owner where the system
// lets us (an ordinary user cannot give a file away; the new file is then
// theirs, as any file they create), its permission bits and its extended
// attributes. The owner comes first, as a change of owner clears the
// set-user-ID and set-group-ID bits. Returns 0 or errno.
int keep_metadata(int descriptor, const std::string &old, const struct stat &info) {
    struct stat created {};
    if (::fstat(descriptor, &created) == 0 &&
        (created.st_uid != info.st_uid || created.st_gid != info.st_gid)) {
        if (::fchown(descriptor, info.st_uid, info.st_gid) != 0) {
            // An ordinary user cannot give a file away: it stays theirs.
        }
    }
    if (::fchmod(descriptor, info.st_mode & 07777) != 0) {
        return errno;
    }
    return copy_attributes(old, descriptor);
}

// Flushes the directory entry of a rename; failure only weakens durability.
void sync_directory_of(const std::string &path) {
    const auto parent = std::filesystem::path(path).parent_path();
    const std::string directory = parent.empty() ? std::string(".") : parent.string();
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// True for the errors with which a folder refuses a new file while a file
// in it may still be writable.
bool folder_takes_no_new_file(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Writes `bytes` over the content of the existing regular file `target`,
// then cuts it to their length. NOT crash-safe: a crash, a full disk or a
// write error part way leaves the file with part of the new content over
// the old. Writing before cutting keeps the old length reserved, so content
// no longer than the old one needs no new space on most file systems.
// Returns 0 or errno.
int write_in_place(const std::string &target, std::string_view bytes) {
    // O_NONBLOCK: a FIFO put there since the check must not hang the save.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    struct stat info {};
    int error = 0;
    if (::fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    }
    if (error == 0) {
        error = write_all(descriptor, bytes);
    }
    if (error == 0 && ::ftruncate(descriptor, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// Fills the new temporary file `descriptor` (named `temporary`) with
// `bytes` and what the replaced file had (`old`, when `replacing` a regular
// file), flushes it and renames it over `target`. Returns 0, or errno with
// the temporary file removed.
int fill_and_rename(int descriptor, const std::string &temporary, const std::string &target,
                    std::string_view bytes, bool replacing, const struct stat &old) {
    int error = replacing ? keep_metadata(descriptor, target, old) : 0;
    if (error == 0) {
        error = write_all(descriptor, bytes);
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    sync_directory_of(target);
    return 0;
}

}  // namespace

SaveOutcome replace_file_contents(const std::string &path, std::string_view bytes) {
    std::string target;
    if (const int error = follow_links(path, target); error != 0) {
        return {error};
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return {EISDIR};
    }
    const bool replacingFile = exists && S_ISREG(old.st_mode);
    std::string temporary;
    FileDescriptor descriptor;
    if (const int error = create_temporary_beside(target, descriptor, temporary); error != 0) {
        if (replacingFile && folder_takes_no_new_file(error)) {
            return {write_in_place(target, bytes)};
        }
        return {error};
    }
    return {fill_and_rename(descriptor.release(), temporary, target, bytes, replacingFile, old)};
}
