// Baseline JPEG encoding of RGB buffers through libjpeg's compression API.
#include "picture/jpeg_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

#include <jpeglib.h>
#include <sys/stat.h>

// After jpeglib.h, which it needs: the library's message codes.
#include <jerror.h>

#include "file/debug_output.h"

namespace {

// The library's standard error manager, except that a fatal error returns
// control to the writer instead of ending the program: one bad file (a full
// disk, a size the format cannot hold) must not take the whole run with it.
struct WriterErrors {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
    // What the fatal error was, kept as plain data: nothing with a
    // destructor may live in a frame the longjmp leaves.
    char text[JMSG_LENGTH_MAX];
    int writeError;  // errno of a failed write of the destination, or 0
};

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

// Warnings go where every library text goes: the debug output, with the
// file's name (the subject of this thread's reports).
void report_library_message(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    report_library_text("JPEG", text);
}

[[noreturn]] void recover_from_fatal_error(j_common_ptr info) {
    WriterErrors *errors = reinterpret_cast<WriterErrors *>(info->err);
    const int error = errno;
    errors->writeError = info->err->msg_code == JERR_FILE_WRITE ? error : 0;
    (*info->err->format_message)(info, errors->text);
    report_library_text("JPEG", errors->text);
    std::longjmp(errors->recovery, 1);
}

// Why the library gave up: for a failed write of the stdio destination,
// whose text only asks "out of disk space?", the system's reason (a full
// disk, a file size limit, an I/O error); else the library's own text.
std::string fatal_error_reason(const WriterErrors &errors) {
    return errors.writeError != 0 ? system_reason(errors.writeError) : std::string(errors.text);
}

// Everything between setjmp and a possible longjmp lives in this frame, which
// holds only plain C objects: nothing here has a destructor to skip.
int compress_to_stream(const unsigned char *data, FILE *file, const char *label, int quality,
                       int width, int height) {
    jpeg_compress_struct info = {};
    WriterErrors errors = {};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = recover_from_fatal_error;
    errors.standard.output_message = report_library_message;
    if (setjmp(errors.recovery) != 0) {
        report_failure(label, fatal_error_reason(errors));
        jpeg_destroy_compress(&info);
        return -1;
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
    const size_t rowBytes = static_cast<size_t>(info.image_width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(data + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the stream and checks it for write errors.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

int compress_to_file(const unsigned char *data, const char *path, int quality, int width,
                     int height) {
    FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        report_failure(path, system_reason(errno));
        return -1;
    }
    const bool regular = is_regular_file(file);
    const int written = compress_to_stream(data, file, path, quality, width, height);
    const int closed = std::fclose(file);
    const int closeError = errno;
    if (written != 0) {
        remove_partial_file(path, regular);
        return -1;
    }
    if (closed != 0) {
        // The last buffered bytes did not reach the disk: the file is cut.
        report_failure(path, system_reason(closeError));
        remove_partial_file(path, regular);
        return -1;
    }
    return 0;
}

}  // namespace

int write_JPEG_file(const unsigned char *data, const char *path, int quality, int width,
                    int height) {
    if (data == nullptr) {
        return 0;
    }
    const ReportSubject subject(path);
    return compress_to_file(data, path, quality, width, height);
}

int write_JPEG_file(const unsigned char *data, std::FILE *file, const char *label, int quality,
                    int width, int height) {
    if (data == nullptr) {
        return 0;
    }
    const ReportSubject subject(label);
    return compress_to_stream(data, file, label, quality, width, height);
}
