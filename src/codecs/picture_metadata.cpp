// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a picture's metadata: the safe open, and the reader of the format
// found by the file's first bytes.
#include "codecs/picture_metadata.h"

#include <sys/stat.h>

#include "codecs/common/bounded_stream.h"
#include "codecs/formats.h"
#include "file/regular_file.h"
#include "file/report.h"

namespace {

PictureMetadata read_stream(FILE *file, uint64_t size) {
    PictureMetadata metadata;
    uint8_t head[kSniffLength];
    const size_t length = std::fread(head, 1, sizeof head, file);
    // GIF files and files that are no picture have no metadata we use.
    const PictureFormat *format = find_picture_format(head, length);
    if (format == nullptr || format->read_metadata == nullptr ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return metadata;
    }
    // A reader that runs out of memory on a hostile block gives nothing,
    // as a broken block does.
    try {
        format->read_metadata(file, size, &metadata);
    } catch (...) {
        metadata = PictureMetadata();
    }
    return metadata;
}

}  // namespace

PictureMetadata read_picture_metadata(const std::string &path) {
    try {
        uint64_t size = 0;
        const FileStream file = open_regular_file(path, &size);
        if (file == nullptr) {
            return PictureMetadata();
        }
        // As the loader does: the file is read no further than the size it
        // had when it was opened.
        const BoundedStream bounded = open_bounded_stream(::fileno(file.get()), size);
        if (bounded.stream == nullptr) {
            return PictureMetadata();
        }
        const ReportSubject subject(path.c_str());
        return read_stream(bounded.stream.get(), size);
    } catch (...) {
        return PictureMetadata();
    }
}

PictureMetadata read_open_picture_metadata(int fd, const char *label) {
    try {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            return PictureMetadata();
        }
        const uint64_t size = static_cast<uint64_t>(info.st_size);
        const BoundedStream bounded = open_bounded_stream(fd, size);
        if (bounded.stream == nullptr) {
            return PictureMetadata();
        }
        const ReportSubject subject(label);
        return read_stream(bounded.stream.get(), size);
    } catch (...) {
        return PictureMetadata();
    }
}

PictureMetadata read_picture_metadata_from_memory(const uint8_t *bytes, size_t size) {
    if (bytes == nullptr || size == 0) {
        return PictureMetadata();
    }
    // fmemopen never writes through a "rb" stream; the cast only meets its
    // signature.
    const FileStream stream(::fmemopen(const_cast<uint8_t *>(bytes), size, "rb"));
    if (stream == nullptr) {
        return PictureMetadata();
    }
    return read_stream(stream.get(), size);
}
