// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a picture's metadata: the safe open, the format found by the
// file's first bytes, and the checks of what each format's reader found.
#include "codecs/picture_metadata.h"

#include <sys/stat.h>

#include <cstring>

#include "codecs/common/bounded_stream.h"
#include "codecs/common/decoder.h"
#include "codecs/common/icc_profile.h"
#include "codecs/common/metadata_readers.h"
#include "file/regular_file.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

using MetadataReader = void (*)(FILE *, uint64_t, PictureMetadata *);

// The reader of the format whose sniffer takes `head`; null for formats
// without metadata that we use (GIF) and for files that are no picture.
MetadataReader reader_for(const uint8_t *head, size_t length) {
    const PictureFormat *format = find_picture_format(head, length);
    if (format == &kJpegFormat) {
        return read_jpeg_metadata;
    }
    if (format == &kPngFormat) {
        return read_png_metadata;
    }
    if (format == &kWebpFormat) {
        return read_webp_metadata;
    }
    if (format == &kHeifFormat) {
        return read_heif_metadata;
    }
    if (format == &kTiffFormat) {
        return read_tiff_metadata;
    }
    return nullptr;
}

PictureMetadata read_stream(FILE *file, uint64_t size) {
    PictureMetadata metadata;
    uint8_t head[kSniffLength];
    const size_t length = std::fread(head, 1, sizeof head, file);
    const MetadataReader reader = reader_for(head, length);
    if (reader == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return metadata;
    }
    // A reader that runs out of memory on a hostile block gives nothing,
    // as a broken block does.
    try {
        reader(file, size, &metadata);
    } catch (...) {
        metadata = PictureMetadata();
    }
    return metadata;
}

}  // namespace

void keep_exif_block(const uint8_t *bytes, size_t length, PictureMetadata *metadata) {
    if (length >= 6 && std::memcmp(bytes, "Exif\0\0", 6) == 0) {
        bytes += 6;
        length -= 6;
    }
    const bool tiff =
        length >= 8 && (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0);
    if (tiff && length <= kMaxExifBytes) {
        metadata->exif.assign(bytes, bytes + length);
    }
}

void keep_icc_profile(const uint8_t *profile, size_t length, PictureMetadata *metadata) {
    if (length <= kMaxIccProfileBytes && is_rgb_icc_profile(profile, length)) {
        metadata->iccProfile.assign(profile, profile + length);
    } else {
        metadata->iccProfile.clear();
    }
}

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
