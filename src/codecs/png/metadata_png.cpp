// SPDX-License-Identifier: GPL-3.0-or-later
// PNG metadata with libpng: the iCCP profile and the eXIf block among the
// chunks before the pixel data (read_info only; the pixel data is never
// read), every other ancillary chunk skipped unread into memory.
#include <png.h>

#include <csetjmp>

#include "codecs/common/metadata_readers.h"
#include "codecs/png/png_format.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

// Bytes the chunks before the pixel data may take to read in all (their
// data is checked, not kept): a file padded there with hundreds of
// megabytes of text is not read to its end.
constexpr uint64_t kMaxHeaderReads = uint64_t{32} << 20;

struct PngMetadataReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE *file = nullptr;
    uint64_t fetched = 0;

    ~PngMetadataReader() {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    report_library_text("PNG", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp message) {
    report_library_text("PNG", message);
}

void read_data(png_structp png, png_bytep data, size_t length) {
    PngMetadataReader *reader = static_cast<PngMetadataReader *>(png_get_io_ptr(png));
    reader->fetched += length;
    if (reader->fetched > kMaxHeaderReads) {
        png_error(png, "too many bytes before the pixel data");
    }
    if (std::fread(data, 1, length, reader->file) != length) {
        png_error(png, "the file ends early");
    }
}

// The chunks this reader keeps; libpng ignores every other ancillary one.
const png_byte kKeptChunks[] = "iCCP\0eXIf";

// Reads the chunks up to the pixel data. libpng's errors jump back to the
// setjmp here; nothing in this frame has a destructor.
void read_chunks(PngMetadataReader &reader, PictureMetadata *metadata) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png)) != 0) {
        return;
    }
    png_set_read_fn(png, &reader, read_data);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kKeptChunks, 2);
    // A profile inflates to at most its bound; a chunk past it is dropped.
    png_set_chunk_malloc_max(png, kMaxIccProfileBytes + 1);
    // Problems of one ancillary chunk drop that chunk, not the file.
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profile_length) != 0) {
        keep_icc_profile(profile, profile_length, metadata);
    }
    png_uint_32 exif_length = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exif_length, &exif) != 0) {
        keep_exif_block(exif, exif_length, metadata);
    }
}

}  // namespace

void read_png_metadata(FILE *file, uint64_t, PictureMetadata *metadata) {
    PngMetadataReader reader;
    reader.file = file;
    reader.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    if (reader.png == nullptr) {
        return;
    }
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr) {
        return;
    }
    read_chunks(reader, metadata);
}
