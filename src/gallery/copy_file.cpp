// File copy through copy_file_range, falling back to read and write.
#include "gallery/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "file/debug_output.h"
#include "gallery/interface_texts.h"
#include "gallery/output_file.h"

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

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

// Copies the rest of `in` to `out` through a buffer.
bool buffered_copy(int in, int out) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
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
    }
}

// Copies `in` to `out` in the kernel; falls back to buffered_copy when the
// kernel cannot copy between these two files. Both use the descriptors'
// own offsets, so a fallback goes on from where the kernel stopped.
bool kernel_copy(int in, int out) {
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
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
        return unsupported && buffered_copy(in, out);
    }
}

// Opens `path` for reading only when it is a regular file. The source may
// have been swapped for a FIFO (whose open would block the worker) or a
// link to an endless device since it was decoded: opening without blocking
// and checking the opened file refuses both.
int open_regular_source(const char *path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int CopyFile(const char *source, const char *target) {
    errno = 0;
    Descriptor in(open_regular_source(source));
    if (in.get() < 0) {
        report_failure(source, errno != 0 ? system_reason(errno) : "not a regular file");
        return MSG_CANNOT_FIND_SOURCE;
    }
    Descriptor out(create_output_descriptor(target));
    if (out.get() < 0) {
        report_failure(target, system_reason(errno));
        return MSG_CANNOT_WRITE_DESTINATION;
    }
    errno = 0;
    if (!kernel_copy(in.get(), out.get())) {
        report_failure(target, system_reason(errno));
        remove_output_entry(target);
        return MSG_CANNOT_WRITE_DESTINATION;
    }
    return 0;
}
