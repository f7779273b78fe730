// SPDX-License-Identifier: GPL-3.0-or-later
// The libjpeg error manager that the JPEG decoder and writer share: a fatal
// error returns control to the caller instead of ending the program, and
// every library text goes to the debug output with the file's name.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

// The standard manager and what a fatal error leaves behind. Kept as plain
// data: it lives in the frame that the longjmp returns to, where nothing
// may have a destructor.
struct JpegErrors {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;       // set by the caller's setjmp before any call
    char text[JMSG_LENGTH_MAX];  // the fatal error's text
    int writeError;              // errno of a failed write of a stdio destination, or 0
};

// Fills `errors` with the library's standard manager whose fatal errors
// jump to `errors->recovery` and whose texts are reported as library texts;
// returns the manager to set as the object's `err`.
jpeg_error_mgr *use_jpeg_errors(JpegErrors *errors);

// Ends the library's work from inside one of its callbacks, as its own
// fatal errors do, with `reason` as the text. Never returns.
[[noreturn]] void stop_jpeg(j_common_ptr info, const char *reason);
