// Temporary file, fsync and rename: the old settings file survives every failure.
#include "settings/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// The file a write to `path` must replace: the target of a symbolic link,
// otherwise `path` itself.
std::string replacedFile(const std::string &path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::weakly_canonical(path, error);
        if (!error) {
            return target.string();
        }
    }
    return path;
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Creates a new, uniquely named file beside `target` with the permissions
// a plain creation gets (0666 under the umask); returns its descriptor and
// name, or -1.
int createTemporaryBeside(const std::string &target, std::string &name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A short hidden name, so that even a target name near the length
        // limit of its file system leaves room for it.
        const auto parent = std::filesystem::path(target).parent_path();
        name = (parent / (".tessarine-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++) + ".tmp"))
                   .string();
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// Gives the new file the permissions of the file it replaces, if there is one.
bool keepOldPermissions(int descriptor, const std::string &target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return true;
    }
    return ::fchmod(descriptor, info.st_mode & 07777) == 0;
}

// Flushes the directory entry of a rename; failure only weakens durability.
void syncDirectoryOf(const std::string &path) {
    const auto parent = std::filesystem::path(path).parent_path();
    const std::string directory = parent.empty() ? std::string(".") : parent.string();
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

bool replaceFileContents(const std::string &path, std::string_view bytes) {
    const std::string target = replacedFile(path);
    std::string temporary;
    const int descriptor = createTemporaryBeside(target, temporary);
    if (descriptor < 0) {
        return false;
    }
    bool ok = keepOldPermissions(descriptor, target);
    ok = ok && writeAll(descriptor, bytes);
    ok = ok && ::fsync(descriptor) == 0;
    ok = (::close(descriptor) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectoryOf(target);
    return true;
}
