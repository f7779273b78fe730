// SPDX-License-Identifier: GPL-3.0-or-later
// The picture loader: opens a file safely, finds its format by its first
// bytes and hands it to that format's decoder, reporting failures.
#include "codecs/loader.h"

#include <sys/stat.h>

#include <cstdio>

#include "codecs/common/bounded_stream.h"
#include "codecs/common/row_band.h"
#include "codecs/formats.h"
#include "file/regular_file.h"
#include "file/report.h"

namespace {

// The record after a file that is no picture: no pixels, no size, no channels.
int fail_cannot_open(const char *label, Picture *picture) {
    RemoveDTPicture(picture);
    picture->channels = 0;
    report_debug("Cannot open picture %s!\n", label);
    return -1;
}

// fail_cannot_open for a file whose decode never began; a row sink waiting
// for it is aborted.
int fail_unopened(const char *label, Picture *picture, RowSink *sink) {
    if (sink != nullptr) {
        sink->abort();
    }
    return fail_cannot_open(label, picture);
}

// Turns a decoder's outcome into the loader's result, with its report.
int report_outcome(DecodeStatus status, const char *label, Picture *picture) {
    switch (status) {
        case DecodeStatus::ok:
            return 0;
        case DecodeStatus::bad_header:
            RemoveDTPicture(picture);
            report_stdout("Error in datatype\n");
            return -1;
        case DecodeStatus::no_buffer:
        case DecodeStatus::sink_refused:
            RemoveDTPicture(picture);
            report_debug("Can't allocate buffer\n");
            return -1;
        case DecodeStatus::no_temp_buffer:
            // The zero-filled buffer stays; the caller releases the record.
            picture->width = -1;
            picture->height = -1;
            report_debug("Can't allocate temporary bitmap\n");
            return 1;
        case DecodeStatus::bad_data:
            break;
    }
    return fail_cannot_open(label, picture);
}

// Ends a row stream after the decode: a decoder that filled a whole picture
// has its rows handed on first. The sink is finished only when the decode
// succeeded and it took every row; otherwise it is aborted.
DecodeStatus end_row_stream(DecodeStatus status, Picture *picture, RowSink &sink) {
    if (status == DecodeStatus::ok && picture->data != nullptr) {
        const bool handed = hand_picture_rows(*picture, sink);
        RemoveDTPicture(picture);
        status = handed ? DecodeStatus::ok : DecodeStatus::sink_refused;
    }
    if (status == DecodeStatus::ok && sink.finish()) {
        return status;
    }
    sink.abort();
    return status == DecodeStatus::ok ? DecodeStatus::sink_refused : status;
}

// Sniffs the stream's format and decodes it into `picture`, or with a
// `sink` hands it the rows.
int load_stream(FILE *file, uint64_t size, const char *label, Picture *picture,
                const LoadHint *hint, const LoadHintRule *rule = nullptr, RowSink *sink = nullptr) {
    uint8_t head[kSniffLength];
    const size_t length = std::fread(head, 1, sizeof head, file);
    const PictureFormat *format = find_picture_format(head, length);
    if (format == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return fail_unopened(label, picture, sink);
    }
    RemoveDTPicture(picture);
    const DecodeInput input{file, size, hint, rule, sink};
    // The decoders' library texts name the file they are about.
    const ReportSubject subject(label);
    DecodeStatus status = format->decode(input, picture);
    if (sink != nullptr) {
        status = end_row_stream(status, picture, *sink);
        if (status == DecodeStatus::no_temp_buffer) {
            RemoveDTPicture(picture);
        }
    }
    return report_outcome(status, label, picture);
}

int load_file(const char *path, Picture *picture, const LoadHint *hint,
              const LoadHintRule *rule = nullptr, RowSink *sink = nullptr) {
    uint64_t size = 0;
    FileStream stream = open_regular_file(path, &size);
    if (stream == nullptr) {
        return fail_unopened(path, picture, sink);
    }
    // The decoders read through a stream that ends at the size the file had
    // when it was opened: a file still being written, or grown on purpose,
    // costs no more than it promised.
    const BoundedStream bounded = open_bounded_stream(::fileno(stream.get()), size);
    if (bounded.stream == nullptr) {
        return fail_unopened(path, picture, sink);
    }
    return load_stream(bounded.stream.get(), size, path, picture, hint, rule, sink);
}

// Decodes the open file `fd` through a bounded stream of its own, which
// reads at positions and leaves the descriptor as it was, ending at the
// size the file has now, as load_file does.
int load_descriptor(int fd, const char *label, Picture *picture, const LoadHintRule *rule,
                    RowSink *sink = nullptr) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return fail_unopened(label, picture, sink);
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    const BoundedStream bounded = open_bounded_stream(fd, size);
    if (bounded.stream == nullptr) {
        return fail_unopened(label, picture, sink);
    }
    return load_stream(bounded.stream.get(), size, label, picture, nullptr, rule, sink);
}

}  // namespace

int load_picture_rows(const char *path, RowSink &sink, const LoadHintRule *rule) {
    Picture picture;
    return load_file(path, &picture, nullptr, rule, &sink);
}

int load_open_picture_rows(int fd, const char *label, RowSink &sink, const LoadHintRule *rule) {
    Picture picture;
    return load_descriptor(fd, label, &picture, rule, &sink);
}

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
    FileStream stream(::fmemopen(const_cast<uint8_t *>(bytes), size, "rb"));
    if (stream == nullptr) {
        return fail_cannot_open(label, picture);
    }
    return load_stream(stream.get(), size, label, picture, hint);
}
