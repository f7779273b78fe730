// SPDX-License-Identifier: GPL-3.0-or-later
// WebP metadata through libwebp's demuxer: the ICCP and EXIF chunks of an
// extended file. The chunk headers are walked with seeks, and only the
// VP8X header and the metadata chunks are read and handed to the demuxer
// (as a file cut before its picture), which takes them as the VP8X flags
// allow. The picture data is never read.
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/common/metadata_readers.h"
#include "codecs/webp/webp_format.h"
#include "pixels/decode_limits.h"

namespace {

constexpr uint64_t kChunkHeader = 8;
constexpr uint64_t kRiffHeader = 12;
// More chunks than this is no honest file.
constexpr int kMaxChunks = 4096;
// The VP8X chunk holds 10 bytes; a few more are tolerated, as libwebp does.
constexpr uint64_t kMaxHeaderChunk = 64;

uint32_t little_endian(const uint8_t *bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

bool is_chunk(const uint8_t *header, const char *fourcc) {
    return std::memcmp(header, fourcc, 4) == 0;
}

// Appends the chunk whose header is read (payload `padded` bytes next in
// the file) to `kept`; false when the file ends first.
bool keep_chunk(FILE *file, const uint8_t *header, uint64_t padded, std::vector<uint8_t> &kept) {
    const size_t at = kept.size();
    kept.insert(kept.end(), header, header + kChunkHeader);
    kept.resize(at + kChunkHeader + padded);
    return std::fread(kept.data() + at + kChunkHeader, 1, padded, file) == padded;
}

// The RIFF header, the VP8X chunk and the ICCP and EXIF chunks of the file
// (each within its bound), in the file's order; empty when the file is no
// extended WebP or is cut inside a chunk kept.
std::vector<uint8_t> metadata_chunks(FILE *file, uint64_t size) {
    std::vector<uint8_t> kept(kRiffHeader);
    if (std::fread(kept.data(), 1, kRiffHeader, file) != kRiffHeader) {
        return {};
    }
    const uint64_t end = std::min<uint64_t>(uint64_t{little_endian(kept.data() + 4)} + 8, size);
    uint64_t position = kRiffHeader;
    for (int chunk = 0; chunk < kMaxChunks && position + kChunkHeader <= end; ++chunk) {
        uint8_t header[kChunkHeader];
        if (std::fread(header, 1, sizeof header, file) != sizeof header) {
            break;
        }
        const uint64_t length = little_endian(header + 4);
        const uint64_t padded = length + (length & 1);
        const bool first = chunk == 0;
        if (first && (!is_chunk(header, "VP8X") || length > kMaxHeaderChunk)) {
            return {};  // a simple file holds only its picture
        }
        const bool exif = is_chunk(header, "EXIF") && length <= kMaxExifBytes + 6;
        const bool icc = is_chunk(header, "ICCP") && length <= kMaxIccProfileBytes;
        if (first || exif || icc) {
            if (!keep_chunk(file, header, padded, kept)) {
                return {};
            }
        } else if (::fseeko(file, static_cast<off_t>(padded), SEEK_CUR) != 0) {
            break;
        }
        position += kChunkHeader + padded;
    }
    return kept;
}

struct DemuxerDelete {
    void operator()(WebPDemuxer *demuxer) const { WebPDemuxDelete(demuxer); }
};

// The payload of the first `fourcc` chunk the demuxer holds, or null.
const WebPData *chunk_payload(WebPDemuxer *demuxer, const char *fourcc, WebPChunkIterator *chunk) {
    return WebPDemuxGetChunk(demuxer, fourcc, 1, chunk) != 0 ? &chunk->chunk : nullptr;
}

}  // namespace

void read_webp_metadata(FILE *file, uint64_t size, PictureMetadata *metadata) {
    const std::vector<uint8_t> chunks = metadata_chunks(file, size);
    if (chunks.empty()) {
        return;
    }
    const WebPData data{chunks.data(), chunks.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const std::unique_ptr<WebPDemuxer, DemuxerDelete> demuxer(WebPDemuxPartial(&data, &state));
    if (demuxer == nullptr || state == WEBP_DEMUX_PARSE_ERROR) {
        return;
    }
    WebPChunkIterator chunk;
    if (const WebPData *profile = chunk_payload(demuxer.get(), "ICCP", &chunk)) {
        keep_icc_profile(profile->bytes, profile->size, metadata);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    if (const WebPData *exif = chunk_payload(demuxer.get(), "EXIF", &chunk)) {
        keep_exif_block(exif->bytes, exif->size, metadata);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
}
