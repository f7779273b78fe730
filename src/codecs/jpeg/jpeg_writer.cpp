// SPDX-License-Identifier: GPL-3.0-or-later
// Baseline JPEG encoding of RGB buffers through libjpeg's compression API.
#include "codecs/jpeg/jpeg_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "codecs/jpeg/jpeg_errors.h"
#include "file/report.h"
#include "file/terminal_text.h"

namespace {

// Data bytes of one APP2 marker of a profile, and the most markers one
// profile may take (its count is stored in a byte).
constexpr size_t kIccBytesPerMarker = 65519;
constexpr size_t kMaxIccMarkers = 255;

// Whether the open file is a regular file, the only kind a failed write may
// delete (a path such as /dev/full must survive a failed write).
bool is_regular_file(FILE *file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

void remove_partial_file(const char *path, bool regular) {
    if (regular) {
        std::remove(path);
    }
}

// Why the library gave up: for a failed write of the stdio destination,
// whose text only asks "out of disk space?", the system's reason (a full
// disk, a file size limit, an I/O error); else the library's own text.
std::string fatal_error_reason(const JpegErrors &errors) {
    return errors.writeError != 0 ? system_reason(errors.writeError) : std::string(errors.text);
}

// Everything between setjmp and a possible longjmp lives in this frame, which
// holds only plain C objects: nothing here has a destructor to skip.
// The failure of `file` for `reason`, also said in the debug output.
Failure write_failure(const char *file, std::string reason, int error = 0) {
    report_failure(file, reason);
    return Failure{file, std::move(reason), error};
}

std::optional<Failure> compress_to_stream(const unsigned char *data, FILE *file, const char *label,
                                          int quality, int width, int height,
                                          std::span<const uint8_t> iccProfile) {
    jpeg_compress_struct info = {};
    // One bad file (a full disk, a size the format cannot hold) must not
    // take the whole run with it: a fatal error comes back here.
    JpegErrors errors = {};
    info.err = use_jpeg_errors(&errors);
    if (setjmp(errors.recovery) != 0) {
        // Built before the library's state goes, whose text it reads.
        std::optional<Failure> failure =
            write_failure(label, fatal_error_reason(errors), errors.writeError);
        jpeg_destroy_compress(&info);
        return failure;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!iccProfile.empty() && iccProfile.size() <= kIccBytesPerMarker * kMaxIccMarkers) {
        jpeg_write_icc_profile(&info, iccProfile.data(),
                               static_cast<unsigned int>(iccProfile.size()));
    }
    const size_t rowBytes = static_cast<size_t>(info.image_width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(data + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the stream and checks it for write errors.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::nullopt;
}

std::optional<Failure> compress_to_file(const unsigned char *data, const char *path, int quality,
                                        int width, int height,
                                        std::span<const uint8_t> iccProfile) {
    FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        const int error = errno;
        // The user's line names the file; the reason is kept for the
        // caller's message.
        report_stderr("can't open " + terminal_safe(path) + "\n");
        return write_failure(path, system_reason(error), error);
    }
    const bool regular = is_regular_file(file);
    std::optional<Failure> failure =
        compress_to_stream(data, file, path, quality, width, height, iccProfile);
    const int closed = std::fclose(file);
    const int closeError = errno;
    if (failure) {
        remove_partial_file(path, regular);
        return failure;
    }
    if (closed != 0) {
        // The last buffered bytes did not reach the disk: the file is cut.
        failure = write_failure(path, system_reason(closeError), closeError);
        remove_partial_file(path, regular);
        return failure;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Failure> write_JPEG_file(const unsigned char *data, const char *path, int quality,
                                       int width, int height) {
    return write_JPEG_file(data, path, quality, width, height, {});
}

std::optional<Failure> write_JPEG_file(const unsigned char *data, std::FILE *file,
                                       const char *label, int quality, int width, int height) {
    return write_JPEG_file(data, file, label, quality, width, height, {});
}

std::optional<Failure> write_JPEG_file(const unsigned char *data, const char *path, int quality,
                                       int width, int height, std::span<const uint8_t> iccProfile) {
    if (data == nullptr) {
        return std::nullopt;
    }
    const ReportSubject subject(path);
    return compress_to_file(data, path, quality, width, height, iccProfile);
}

std::optional<Failure> write_JPEG_file(const unsigned char *data, std::FILE *file,
                                       const char *label, int quality, int width, int height,
                                       std::span<const uint8_t> iccProfile) {
    if (data == nullptr) {
        return std::nullopt;
    }
    const ReportSubject subject(label);
    return compress_to_stream(data, file, label, quality, width, height, iccProfile);
}
