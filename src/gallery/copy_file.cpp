// SPDX-License-Identifier: GPL-3.0-or-later
// File copy from an open source through copy_file_range, falling back to
// pread and write.
#include "gallery/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "file/report.h"
#include "gallery/interface_texts.h"

namespace {

// Writes all `length` bytes of `data`; false on a write error.
bool write_all(int fd, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Copies `in` from `offset` to its end into `out` through a buffer.
bool buffered_copy(int in, off_t offset, int out) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::pread(in, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!write_all(out, buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
        offset += got;
    }
}

// Copies `in` from its first byte into `out` in the kernel; falls back to
// buffered_copy where the kernel cannot copy between these two files. The
// source is read at explicit offsets, so whatever its descriptor's offset
// was after the decode does not matter; a fallback goes on from where the
// kernel stopped.
bool kernel_copy(int in, int out) {
    off_t offset = 0;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, &offset, out, nullptr, 1 << 30, 0);
        if (copied > 0) {
            continue;
        }
        if (copied == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                                 errno == EOPNOTSUPP || errno == EBADF;
        return unsupported && buffered_copy(in, offset, out);
    }
}

// Empty when `path` still leads to the open regular file `fd`, else why
// not. A path that now names a FIFO or a device is only looked at, never
// opened.
std::string why_not_named(const char *path, int fd) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path, &named) != 0) {
        return system_reason(errno);
    }
    if (!S_ISREG(opened.st_mode) || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
        return "no longer the file that was decoded";
    }
    return "";
}

}  // namespace

std::optional<Text> CopyFile(int source, const char *sourcePath, int target) {
    if (const std::string reason = why_not_named(sourcePath, source); !reason.empty()) {
        report_failure(sourcePath, reason);
        return Text::kCannotFindSource;
    }
    errno = 0;
    if (!kernel_copy(source, target)) {
        return Text::kCannotWriteDestination;
    }
    return std::nullopt;
}
