// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG metadata with libjpeg's marker reader: the first EXIF block (APP1),
// the ICC profile split over APP2 markers, and the EXIF orientation, read
// up to the first scan. Markers that hold none of them are skipped by
// seeking, and the picture data is never read.
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/common/metadata_readers.h"
#include "codecs/jpeg/jpeg_errors.h"
#include "codecs/jpeg/jpeg_format.h"
#include "codecs/jpeg/jpeg_source.h"
#include "pixels/decode_limits.h"
#include "pixels/orientation.h"

namespace {

// Bytes the header may make us read besides the blocks kept (tables,
// marker codes, the starts of skipped markers): a file made of millions
// of tiny markers ends here as a broken one.
constexpr uint64_t kMaxHeaderReads = uint64_t{16} << 20;
// "ICC_PROFILE\0", the chunk's sequence number (from 1) and the count.
constexpr size_t kIccChunkHeader = 14;

struct IccChunk {
    int sequence = 0;
    int count = 0;
    std::vector<uint8_t> data;
};

// The source and what the marker readers collect; it outlives the frame
// that libjpeg's errors jump back to.
struct JpegMetadataReader {
    jpeg_decompress_struct cinfo;
    JpegErrors error;
    JpegHeaderSource source;
    FILE *file = nullptr;              // read through `source` once the markers are read
    std::vector<uint8_t> exifPayload;  // the APP1 marker being read
    std::vector<IccChunk> iccChunks;
    uint64_t iccBytes = 0;
    bool iccBroken = false;
    PictureMetadata *metadata = nullptr;
};

JpegMetadataReader *reader_of(j_decompress_ptr cinfo) {
    return static_cast<JpegMetadataReader *>(cinfo->client_data);
}

// The payload length of the marker whose code was just read; a marker
// too short for its own length field ends the header as broken.
size_t payload_length(j_decompress_ptr cinfo) {
    uint8_t field[2];
    if (!read_jpeg_source_bytes(cinfo, field, sizeof field)) {
        stop_jpeg(reinterpret_cast<j_common_ptr>(cinfo), "the file ends inside a marker");
    }
    const size_t length = size_t{field[0]} << 8 | field[1];
    if (length < 2) {
        stop_jpeg(reinterpret_cast<j_common_ptr>(cinfo), "a marker is shorter than its length");
    }
    return length - 2;
}

// APP1: an EXIF block gives the orientation (the first one that turns,
// as the decoder takes it) and, the first of them, the EXIF block.
boolean read_app1(j_decompress_ptr cinfo) {
    JpegMetadataReader *reader = reader_of(cinfo);
    const size_t length = payload_length(cinfo);
    std::vector<uint8_t> &payload = reader->exifPayload;
    payload.resize(6);
    if (length < payload.size() || !read_jpeg_source_bytes(cinfo, payload.data(), payload.size())) {
        skip_jpeg_source_bytes(cinfo, static_cast<long>(length));
        return TRUE;
    }
    if (std::memcmp(payload.data(), "Exif\0\0", 6) != 0) {
        skip_jpeg_source_bytes(cinfo, static_cast<long>(length - payload.size()));
        return TRUE;
    }
    payload.resize(length);
    if (!read_jpeg_source_bytes(cinfo, payload.data() + 6, length - 6)) {
        return TRUE;
    }
    PictureMetadata *metadata = reader->metadata;
    if (metadata->orientation == 1) {
        metadata->orientation = exif_orientation_from_app1(payload.data(), payload.size());
    }
    if (metadata->exif.empty()) {
        keep_exif_block(payload.data(), payload.size(), metadata);
    }
    return TRUE;
}

// APP2: a chunk of the ICC profile is kept, as long as the chunks stay
// within the profile's bound; one beyond it or cut short spoils them all.
boolean read_app2(j_decompress_ptr cinfo) {
    JpegMetadataReader *reader = reader_of(cinfo);
    const size_t length = payload_length(cinfo);
    uint8_t header[kIccChunkHeader];
    if (length < kIccChunkHeader || !read_jpeg_source_bytes(cinfo, header, sizeof header)) {
        skip_jpeg_source_bytes(cinfo, static_cast<long>(length));
        return TRUE;
    }
    const size_t data = length - kIccChunkHeader;
    if (std::memcmp(header, "ICC_PROFILE\0", 12) != 0 || reader->iccBroken ||
        reader->iccBytes + data > kMaxIccProfileBytes) {
        reader->iccBroken = reader->iccBroken || std::memcmp(header, "ICC_PROFILE\0", 12) == 0;
        skip_jpeg_source_bytes(cinfo, static_cast<long>(data));
        return TRUE;
    }
    IccChunk &chunk = reader->iccChunks.emplace_back();
    chunk.sequence = header[12];
    chunk.count = header[13];
    chunk.data.resize(data);
    reader->iccBytes += data;
    if (!read_jpeg_source_bytes(cinfo, chunk.data.data(), data)) {
        reader->iccBroken = true;
    }
    return TRUE;
}

// Reads the markers up to the first scan. Nothing in this frame has a
// destructor: libjpeg's errors jump back to the setjmp here.
void read_markers(JpegMetadataReader &reader) {
    j_decompress_ptr cinfo = &reader.cinfo;
    if (setjmp(reader.error.recovery) != 0) {
        jpeg_destroy_decompress(cinfo);
        return;
    }
    jpeg_create_decompress(cinfo);
    cinfo->client_data = &reader;
    use_jpeg_header_source(cinfo, &reader.source, reader.file, kMaxHeaderReads);
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, read_app1);
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 2, read_app2);
    jpeg_read_header(cinfo, TRUE);
    jpeg_destroy_decompress(cinfo);
}

// The profile the chunks make in the order of their sequence numbers: all
// must agree on the count, and each number from 1 to it must come once.
// Empty when they do not.
std::vector<uint8_t> assemble_icc_profile(const std::vector<IccChunk> &chunks) {
    std::vector<uint8_t> profile;
    const size_t count = chunks.empty() ? 0 : static_cast<size_t>(chunks.front().count);
    if (count == 0 || chunks.size() != count) {
        return profile;
    }
    std::vector<const IccChunk *> ordered(count, nullptr);
    for (const IccChunk &chunk : chunks) {
        const size_t at = static_cast<size_t>(chunk.sequence);
        if (static_cast<size_t>(chunk.count) != count || at < 1 || at > count ||
            ordered[at - 1] != nullptr) {
            return profile;
        }
        ordered[at - 1] = &chunk;
    }
    for (const IccChunk *chunk : ordered) {
        profile.insert(profile.end(), chunk->data.begin(), chunk->data.end());
    }
    return profile;
}

}  // namespace

void read_jpeg_metadata(FILE *file, uint64_t, PictureMetadata *metadata) {
    // Large: the reader holds its buffer, and libjpeg's state.
    auto reader = std::make_unique<JpegMetadataReader>();
    reader->cinfo.err = use_jpeg_errors(&reader->error);
    reader->file = file;
    reader->metadata = metadata;
    read_markers(*reader);
    if (!reader->iccBroken) {
        const std::vector<uint8_t> profile = assemble_icc_profile(reader->iccChunks);
        keep_icc_profile(profile.data(), profile.size(), metadata);
    }
}
