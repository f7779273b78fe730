// SPDX-License-Identifier: GPL-3.0-or-later
// Fatal libjpeg errors as a jump back to the caller, and the library's
// texts as debug lines about the file at hand.
#include "codecs/jpeg/jpeg_errors.h"

#include <cerrno>
#include <cstring>

// After jpeglib.h, which it needs: the library's message codes.
#include <jerror.h>

#include "file/report.h"

namespace {

JpegErrors *errors_of(j_common_ptr info) {
    return reinterpret_cast<JpegErrors *>(info->err);
}

// Warnings go where every library text goes: the debug output, with the
// file's name (the subject of this thread's reports).
void report_message(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    report_library_text("JPEG", text);
}

[[noreturn]] void recover_from_fatal_error(j_common_ptr info) {
    JpegErrors *errors = errors_of(info);
    // Read first: formatting the text may touch errno.
    const int error = errno;
    errors->writeError = info->err->msg_code == JERR_FILE_WRITE ? error : 0;
    (*info->err->format_message)(info, errors->text);
    report_library_text("JPEG", errors->text);
    std::longjmp(errors->recovery, 1);
}

}  // namespace

jpeg_error_mgr *use_jpeg_errors(JpegErrors *errors) {
    jpeg_error_mgr *standard = jpeg_std_error(&errors->standard);
    errors->standard.error_exit = recover_from_fatal_error;
    errors->standard.output_message = report_message;
    errors->text[0] = '\0';
    errors->writeError = 0;
    return standard;
}

void stop_jpeg(j_common_ptr info, const char *reason) {
    JpegErrors *errors = errors_of(info);
    std::snprintf(errors->text, sizeof errors->text, "%s", reason);
    errors->writeError = 0;
    report_library_text("JPEG", reason);
    std::longjmp(errors->recovery, 1);
}
