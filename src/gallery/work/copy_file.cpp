// SPDX-License-Identifier: GPL-3.0-or-later
// File copy from an open source, extent by extent through copy_file_range,
// falling back to pread and pwrite; the source's holes stay holes.
#include "gallery/work/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "file/report.h"
#include "gallery/interface_texts.h"

namespace {

// How far a range copy came, or -1 on a read or write error.
using Reached = off_t;
constexpr Reached kCopyFailed = -1;

// The most one copy_file_range call is asked for.
constexpr off_t kKernelChunk = off_t{1} << 30;

// Writes all `length` bytes of `data` at `offset`; false on a write error.
bool write_all_at(int fd, const char *data, size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, length, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        offset += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the bytes of `in` from `offset` up to `end` (or its end, when
// that comes first) to the same offsets of `out`, through a buffer.
Reached buffered_copy(int in, off_t offset, off_t end, int out) {
    std::vector<char> buffer(1 << 20);
    while (offset < end) {
        const size_t want =
            static_cast<size_t>(std::min<off_t>(end - offset, static_cast<off_t>(buffer.size())));
        const ssize_t got = ::pread(in, buffer.data(), want, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return kCopyFailed;
        }
        if (got == 0) {
            break;
        }
        if (!write_all_at(out, buffer.data(), static_cast<size_t>(got), offset)) {
            return kCopyFailed;
        }
        offset += got;
    }
    return offset;
}

// The same in the kernel; falls back to buffered_copy where the kernel
// cannot copy between these two files, going on from where it stopped.
// Both files are read and written at explicit offsets, so whatever the
// source's descriptor offset was after the decode does not matter.
Reached copy_range(int in, off_t offset, off_t end, int out) {
    off_t outOffset = offset;
    while (offset < end) {
        const size_t want = static_cast<size_t>(std::min(end - offset, kKernelChunk));
        const ssize_t copied = ::copy_file_range(in, &offset, out, &outOffset, want, 0);
        if (copied > 0) {
            continue;
        }
        if (copied == 0) {
            break;  // the source ends sooner: it was cut while copied
        }
        if (errno == EINTR) {
            continue;
        }
        const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                                 errno == EOPNOTSUPP || errno == EBADF;
        return unsupported ? buffered_copy(in, offset, end, out) : kCopyFailed;
    }
    return offset;
}

// Copies `in` into the new, empty `out` by its data extents alone, then
// gives `out` the source's full size: a hole of the source (SEEK_DATA and
// SEEK_HOLE find them) becomes a hole of the copy, which reads the same
// zeros and takes no disk. copy_file_range alone would write them out, as
// ext4 copies by reading. A file system that finds no holes gives the
// whole file as one extent; one that cannot seek so is copied whole.
bool extent_copy(int in, int out) {
    off_t offset = 0;
    for (;;) {
        const off_t data = ::lseek(in, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            break;  // nothing but a hole from `offset` to the end
        }
        off_t hole = data < 0 ? -1 : ::lseek(in, data, SEEK_HOLE);
        const off_t from = data < 0 ? offset : data;
        if (hole < 0) {
            hole = std::numeric_limits<off_t>::max();  // no map: to the end
        }
        const Reached reached = copy_range(in, from, hole, out);
        if (reached == kCopyFailed) {
            return false;
        }
        offset = reached;
        if (reached < hole) {
            break;  // the source's end
        }
    }
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        return false;
    }
    return info.st_size <= offset || ::ftruncate(out, info.st_size) == 0;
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

std::optional<CopyRefusal> CopyFile(int source, const char *sourcePath, int target) {
    if (std::string reason = why_not_named(sourcePath, source); !reason.empty()) {
        report_failure(sourcePath, reason);
        return CopyRefusal{Text::kCannotFindSource, Failure{sourcePath, std::move(reason)}};
    }
    errno = 0;
    if (!extent_copy(source, target)) {
        return CopyRefusal{Text::kCannotWriteDestination, system_failure(std::string(), errno)};
    }
    return std::nullopt;
}
