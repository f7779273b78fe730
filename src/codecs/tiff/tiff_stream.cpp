// SPDX-License-Identifier: GPL-3.0-or-later
// libtiff over a size-bounded stdio stream: the client callbacks, its
// texts as library texts, and the open with a cap on single allocations.
#include "codecs/tiff/tiff_stream.h"

#include <cstdarg>
#include <cstdint>
#include <string>

#include "file/report.h"

namespace {

// The handle is the FILE given to open_tiff, so reading goes on from where seek_proc left the
// stream; at its end the count comes back short, not as -1.
tmsize_t read_proc(thandle_t handle, void *buffer, tmsize_t size) {
    return static_cast<tmsize_t>(
        std::fread(buffer, 1, static_cast<size_t>(size), static_cast<FILE *>(handle)));
}

tmsize_t write_proc(thandle_t, void *, tmsize_t) {
    return 0;
}

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    FILE *file = static_cast<FILE *>(handle);
    // toff_t is unsigned and off_t signed: an offset above INT64_MAX would turn negative in the
    // cast, so it is refused first.
    if (offset > static_cast<toff_t>(INT64_MAX) ||
        ::fseeko(file, static_cast<off_t>(offset), whence) != 0) {
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(::ftello(file));
}

// The stream stays the caller's: closing the TIFF leaves it open.
int close_proc(thandle_t) {
    return 0;
}

toff_t size_proc(thandle_t handle) {
    FILE *file = static_cast<FILE *>(handle);
    // Measuring moves the one position that reads share, so it is put back afterwards.
    const off_t here = ::ftello(file);
    ::fseeko(file, 0, SEEK_END);
    const off_t end = ::ftello(file);
    ::fseeko(file, here, SEEK_SET);
    return static_cast<toff_t>(end);
}

// Zero means nothing was mapped, which leaves libtiff to read through read_proc.
int map_proc(thandle_t, void **, toff_t *) {
    return 0;
}
void unmap_proc(thandle_t, void *, toff_t) {}

// Serves errors and warnings alike. The nonzero return tells libtiff the text is dealt with, so
// its global handlers stay silent even when nothing is reported here.
int report(TIFF *, void *, const char *module, const char *format, va_list arguments) {
    if (debug_output_enabled()) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, arguments);
        const std::string text = std::string(module != nullptr ? module : "") + ": " + message;
        report_library_text("TIFF", text.c_str());
    }
    return 1;
}

}  // namespace

TIFF *open_tiff(FILE *file, tmsize_t max_single_allocation) {
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        return nullptr;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, max_single_allocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, report, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, report, nullptr);
    // The "m" in the mode turns memory mapping off.
    TIFF *tif = TIFFClientOpenExt("picture", "rm", file, read_proc, write_proc, seek_proc,
                                  close_proc, size_proc, map_proc, unmap_proc, options);
    // libtiff copies the options while opening, so they can go whether or not the open succeeded.
    TIFFOpenOptionsFree(options);
    return tif;
}
