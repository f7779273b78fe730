// The picture loader: opens a file safely, finds its format by its first
// bytes and hands it to that format's decoder, reporting failures.
#include "picture/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "file/debug_output.h"
#include "picture/decoder.h"

namespace {

// Owns the stream of one load.
struct StreamCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

// Opens a regular file for reading. FIFOs, devices, sockets and directories
// are refused before they are opened (a FIFO would block the worker), and
// the opened descriptor is checked again in case the path changed between.
Stream open_regular_file(const char *path, uint64_t *size) {
    struct stat before;
    if (::stat(path, &before) != 0 || !S_ISREG(before.st_mode)) {
        return nullptr;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat after;
    if (::fstat(fd, &after) != 0 || !S_ISREG(after.st_mode) || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino) {
        ::close(fd);
        return nullptr;
    }
    FILE *file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    *size = static_cast<uint64_t>(after.st_size);
    return Stream(file);
}

// The record after a file that is no picture: no pixels, no size, no channels.
int fail_cannot_open(const char *label, Picture *picture) {
    RemoveDTPicture(picture);
    picture->channels = 0;
    debug_printf("Cannot open picture %s!\n", label);
    return -1;
}

// Sniffs the stream's format and decodes it into `picture`.
int load_stream(FILE *file, uint64_t size, const char *label, Picture *picture,
                const LoadHint *hint, const LoadHintRule *rule = nullptr) {
    uint8_t head[kSniffLength];
    const size_t length = std::fread(head, 1, sizeof head, file);
    const PictureFormat *format = find_picture_format(head, length);
    if (format == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return fail_cannot_open(label, picture);
    }
    RemoveDTPicture(picture);
    const DecodeInput input{file, size, hint, rule};
    switch (format->decode(input, picture)) {
        case DecodeStatus::ok:
            return 0;
        case DecodeStatus::bad_header:
            RemoveDTPicture(picture);
            std::fputs("Error in datatype\n", stdout);
            std::fflush(stdout);
            return -1;
        case DecodeStatus::no_buffer:
            RemoveDTPicture(picture);
            debug_printf("Can't allocate buffer\n");
            return -1;
        case DecodeStatus::no_temp_buffer:
            // The zero-filled buffer stays; the caller releases the record.
            picture->width = -1;
            picture->height = -1;
            debug_printf("Can't allocate temporary bitmap\n");
            return 1;
        case DecodeStatus::bad_data:
            break;
    }
    return fail_cannot_open(label, picture);
}

int load_file(const char *path, Picture *picture, const LoadHint *hint,
              const LoadHintRule *rule = nullptr) {
    uint64_t size = 0;
    Stream stream = open_regular_file(path, &size);
    if (stream == nullptr) {
        return fail_cannot_open(path, picture);
    }
    return load_stream(stream.get(), size, path, picture, hint, rule);
}

}  // namespace

void RemoveDTPicture(Picture *picture) {
    picture->data.reset();
    picture->width = -1;
    picture->height = -1;
}

int LoadDTPicture(const char *path, Picture *picture) {
    return load_file(path, picture, nullptr);
}

int LoadDTPicture(const char *path, Picture *picture, const LoadHint &hint) {
    return load_file(path, picture, &hint);
}

int load_picture_for_size(const char *path, Picture *picture, const LoadHintRule &rule) {
    return load_file(path, picture, nullptr, rule ? &rule : nullptr);
}

int load_picture_from_memory(const uint8_t *bytes, size_t size, const char *label, Picture *picture,
                             const LoadHint *hint) {
    if (size == 0) {
        return fail_cannot_open(label, picture);
    }
    // fmemopen never writes through a "rb" stream; the cast only meets its signature.
    Stream stream(::fmemopen(const_cast<uint8_t *>(bytes), size, "rb"));
    if (stream == nullptr) {
        return fail_cannot_open(label, picture);
    }
    return load_stream(stream.get(), size, label, picture, hint);
}
