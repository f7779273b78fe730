// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader callbacks over a HeifStream.
#include "codecs/heif/heif_stream.h"

#include <sys/types.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <list>
#include <mutex>
#include <string>

#include "pixels/decode_limits.h"

namespace {

int64_t heif_position(void *userdata) {
    return static_cast<int64_t>(::ftello(static_cast<HeifStream *>(userdata)->file));
}

// The most bytes of a file's boxes kept to know it again: the boxes of a
// grid of the most tiles allowed take a few hundred KB.
constexpr uint64_t kMostKeptBytes = uint64_t{4} << 20;

int heif_read(void *data, size_t size, void *userdata) {
    HeifStream *stream = static_cast<HeifStream *>(userdata);
    const off_t offset = ::ftello(stream->file);
    if (std::fread(data, 1, size, stream->file) != size) {
        return -1;
    }
    if (stream->reads != nullptr && !stream->overflowed) {
        stream->kept += size;
        if (offset < 0 || stream->kept > kMostKeptBytes) {
            stream->overflowed = true;
            stream->reads->clear();
        } else if (!stream->reads->empty() &&
                   stream->reads->back().offset + stream->reads->back().bytes.size() ==
                       static_cast<uint64_t>(offset)) {
            // libheif reads a box field by field: one range for all.
            stream->reads->back().bytes.append(static_cast<const char *>(data), size);
        } else {
            stream->reads->push_back(HeifRead{static_cast<uint64_t>(offset),
                                              std::string(static_cast<const char *>(data), size)});
        }
    }
    return 0;
}

int heif_seek(int64_t position, void *userdata) {
    return ::fseeko(static_cast<HeifStream *>(userdata)->file, static_cast<off_t>(position),
                    SEEK_SET);
}

heif_reader_grow_status heif_wait_for_size(int64_t target, void *userdata) {
    const uint64_t size = static_cast<HeifStream *>(userdata)->size;
    return target >= 0 && static_cast<uint64_t>(target) <= size
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

}  // namespace

const heif_reader kHeifStreamReader{1, heif_position, heif_read, heif_seek, heif_wait_for_size};

namespace {

// The pixel cap, or the formats' own limit (32-bit RGB buffers) without one.
uint64_t pixels_allowed() {
    const uint64_t cap = decode_pixel_limit();
    return cap != 0 ? cap : std::numeric_limits<uint32_t>::max() / 3;
}

bool within(const HeifItemCount &count, uint64_t most) {
    return count.items <= most && count.references <= most;
}

// Files opened lately, for the next open of the same file (its header,
// its metadata and its pixels are read in turn, on up to two threads).
constexpr size_t kKeptFiles = 16;
std::mutex kept_mutex;
std::list<HeifFile> kept_files;

// Whether `file` (of `size` bytes) holds the bytes libheif read of `kept`.
bool same_boxes(FILE *file, uint64_t size, const HeifFile &kept) {
    if (kept.stream->size != size || kept.reads.empty()) {
        return false;
    }
    std::string bytes;
    for (const HeifRead &read : kept.reads) {
        bytes.resize(read.bytes.size());
        if (read.offset > static_cast<uint64_t>(INT64_MAX) ||
            ::fseeko(file, static_cast<off_t>(read.offset), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            bytes != read.bytes) {
            return false;
        }
    }
    return true;
}

// A kept file whose boxes are those of `file`, taken out of the kept ones.
bool take_kept(FILE *file, uint64_t size, HeifFile *heif) {
    std::list<HeifFile> candidates;
    {
        const std::lock_guard<std::mutex> lock(kept_mutex);
        for (auto it = kept_files.begin(); it != kept_files.end();) {
            const auto next = std::next(it);
            if (it->stream->size == size) {
                candidates.splice(candidates.end(), kept_files, it);
            }
            it = next;
        }
    }
    const auto same = std::find_if(candidates.begin(), candidates.end(), [&](const HeifFile &kept) {
        return same_boxes(file, size, kept);
    });
    const bool found = same != candidates.end();
    if (found) {
        *heif = std::move(*same);
        candidates.erase(same);
    }
    const std::lock_guard<std::mutex> lock(kept_mutex);
    kept_files.splice(kept_files.begin(), candidates);
    while (kept_files.size() > kKeptFiles) {
        kept_files.pop_back();
    }
    return found;
}

HeifOpen read_context(FILE *file, uint64_t size, HeifFile *heif) {
    heif->stream = std::make_unique<HeifStream>(HeifStream{file, size, &heif->reads});
    heif->context.reset(heif_context_alloc());
    heif_image_handle *primary = nullptr;
    if (heif->context == nullptr) {
        return HeifOpen::unreadable;
    }
    heif_context_set_maximum_image_size_limit(heif->context.get(), 65535);
    if (heif_context_read_from_reader(heif->context.get(), &kHeifStreamReader, heif->stream.get(),
                                      nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(heif->context.get(), &primary).code !=
            heif_error_Ok) {
        return HeifOpen::unreadable;
    }
    heif->primary.reset(primary);
    // Only the boxes read so far tell the file's context; item data read
    // later is read from the file in hand.
    heif->stream->reads = nullptr;
    if (heif->stream->overflowed) {
        heif->reads.clear();
    }
    const int width = heif_image_handle_get_width(primary);
    const int height = heif_image_handle_get_height(primary);
    heif->width = width > 0 ? uint64_t(width) : 0;
    heif->height = height > 0 ? uint64_t(height) : 0;
    return HeifOpen::ok;
}

}  // namespace

HeifOpen open_heif(FILE *file, uint64_t size, HeifFile *heif) {
    HeifItemCount count;
    const uint64_t most = most_heif_items(pixels_allowed());
    if (!count_heif_items(file, size, most, &count)) {
        return HeifOpen::unreadable;
    }
    if (!within(count, most)) {
        heif->count = count;
        heif->most = most;
        return HeifOpen::too_many_items;
    }
    if (take_kept(file, size, heif)) {
        heif->stream->file = file;
    } else {
        *heif = HeifFile{};
        if (std::fseek(file, 0, SEEK_SET) != 0 || read_context(file, size, heif) != HeifOpen::ok) {
            return HeifOpen::unreadable;
        }
    }
    heif->count = count;
    heif->most = most_heif_items(heif->width * heif->height);
    return within(heif->count, heif->most) ? HeifOpen::ok : HeifOpen::too_many_items;
}

void keep_heif(HeifFile &&heif) {
    if (heif.context == nullptr || heif.primary == nullptr || heif.reads.empty()) {
        return;
    }
    const std::lock_guard<std::mutex> lock(kept_mutex);
    kept_files.push_front(std::move(heif));
    while (kept_files.size() > kKeptFiles) {
        kept_files.pop_back();
    }
}

void forget_kept_heif_files() {
    std::list<HeifFile> files;
    {
        const std::lock_guard<std::mutex> lock(kept_mutex);
        files.swap(kept_files);
    }
}
