// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG header readers' source: a buffer of its own filled from the
// stream, skips by seeking, an end marker where the file or the read limit
// ends.
#include "codecs/jpeg/jpeg_source.h"

#include <algorithm>
#include <cstring>

namespace {

// The cast holds because `base` is the first member of the plain struct, so its address is also
// that of the whole source.
JpegHeaderSource *source_of(j_decompress_ptr cinfo) {
    return reinterpret_cast<JpegHeaderSource *>(cinfo->src);
}

// Always returns TRUE: libjpeg takes FALSE as a request to suspend, and this source has no way to
// resume.
boolean fill_buffer(j_decompress_ptr cinfo) {
    JpegHeaderSource *source = source_of(cinfo);
    size_t got = 0;
    // Bytes passed over by seeking are not in `fetched`, so a long skipped marker does not use up
    // the limit.
    if (source->readLimit == 0 || source->fetched < source->readLimit) {
        got = std::fread(source->buffer, 1, sizeof source->buffer, source->file);
    }
    if (got == 0) {
        // An ended file reads as its end marker, as libjpeg's own source does.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
        source->ended = true;
    }
    source->fetched += got;
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = got;
    return TRUE;
}

void no_source_call(j_decompress_ptr) {}

}  // namespace

// `source` and `file` are only pointed to, so both must outlive the reading through `cinfo`.
void use_jpeg_header_source(j_decompress_ptr cinfo, JpegHeaderSource *source, FILE *file,
                            uint64_t read_limit) {
    source->base.init_source = no_source_call;
    source->base.fill_input_buffer = fill_buffer;
    source->base.skip_input_data = skip_jpeg_source_bytes;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = no_source_call;
    // An empty buffer makes the first read call fill_buffer.
    source->base.bytes_in_buffer = 0;
    source->base.next_input_byte = nullptr;
    source->file = file;
    source->readLimit = read_limit;
    source->fetched = 0;
    source->ended = false;
    cinfo->src = &source->base;
}

void skip_jpeg_source_bytes(j_decompress_ptr cinfo, long count) {
    JpegHeaderSource *source = source_of(cinfo);
    if (count <= 0) {
        return;
    }
    const size_t wanted = static_cast<size_t>(count);
    if (wanted <= source->base.bytes_in_buffer) {
        source->base.next_input_byte += wanted;
        source->base.bytes_in_buffer -= wanted;
        return;
    }
    // The stream already stands past the buffered bytes, so only the rest is sought: with 100
    // buffered, skipping 5000 seeks 4900. The buffer is emptied so that the next read refills from
    // there.
    const long beyond = static_cast<long>(wanted - source->base.bytes_in_buffer);
    source->base.bytes_in_buffer = 0;
    std::fseek(source->file, beyond, SEEK_CUR);
}

// A request may span refills: 6 bytes with 2 buffered are copied as 2, then 4. On false, `out` may
// be partly filled.
bool read_jpeg_source_bytes(j_decompress_ptr cinfo, uint8_t *out, size_t count) {
    JpegHeaderSource *source = source_of(cinfo);
    while (count > 0) {
        if (source->base.bytes_in_buffer == 0) {
            fill_buffer(cinfo);
        }
        // Tested even when bytes are buffered, as those are then the made-up marker and must not
        // pass for file data.
        if (source->ended) {
            return false;
        }
        const size_t part = std::min(count, source->base.bytes_in_buffer);
        std::memcpy(out, source->base.next_input_byte, part);
        source->base.next_input_byte += part;
        source->base.bytes_in_buffer -= part;
        out += part;
        count -= part;
    }
    return true;
}
