// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only opening of regular files, refusing FIFOs, devices and folders.
#include "file/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file/file_descriptor.h"

// Opens regular files by path, or reads one whole from an open folder, and settles the type with
// fstat on the open descriptor. The stream opener builds on the descriptor opener and passes its
// descriptor to a FileStream, while the whole-file reader does its own open. Refusals come back as
// -1, an empty stream or a failure value.
int open_regular_descriptor(const char *path, uint64_t *size) {
    struct stat before {};
    if (::stat(path, &before) != 0 || !S_ISREG(before.st_mode)) {
        return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat after {};
    // Inode numbers repeat across file systems, so only device and inode together identify the
    // file.
    if (::fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; clear the flag for plain stdio.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Written only once all checks have passed; a refused file leaves the caller's value
    // untouched.
    if (size != nullptr) {
        *size = static_cast<uint64_t>(after.st_size);
    }
    return fd;
}

FileStream open_regular_file(const std::string &path, uint64_t *size) {
    const int fd = open_regular_descriptor(path.c_str(), size);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, "rb");
    // A failed fdopen does not take over the descriptor, so it is closed here; otherwise fclose
    // closes it.
    if (file == nullptr) {
        ::close(fd);
    }
    return FileStream(file);
}

Result<std::string> read_whole_file_at(int folder, std::string_view name, uint64_t maxBytes) {
    // openat needs a terminating zero, which a string_view does not promise.
    const std::string file(name);
    const FileDescriptor descriptor(
        ::openat(folder, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.valid()) {
        return system_failure(file, errno);
    }
    struct stat info {};
    if (::fstat(descriptor.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) > maxBytes) {
        return system_failure(file, EINVAL);
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    // pread may return less than asked: of 10 bytes, a first read of 6 leaves 4 to read at offset
    // 6. An empty file skips the loop.
    while (got < text.size()) {
        const ssize_t now = ::pread(descriptor.get(), text.data() + got, text.size() - got,
                                    static_cast<off_t>(got));
        if (now < 0 && errno == EINTR) {
            continue;
        }
        // A file cut short while it is read is not whole: refused, never
        // handed on in part.
        if (now <= 0) {
            return system_failure(file, now == 0 ? EIO : errno);
        }
        got += static_cast<size_t>(now);
    }
    return text;
}
