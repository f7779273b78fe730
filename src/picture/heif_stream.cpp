// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader callbacks over a HeifStream.
#include "picture/heif_stream.h"

#include <sys/types.h>

namespace {

int64_t heif_position(void *userdata) {
    return static_cast<int64_t>(::ftello(static_cast<HeifStream *>(userdata)->file));
}

int heif_read(void *data, size_t size, void *userdata) {
    return std::fread(data, 1, size, static_cast<HeifStream *>(userdata)->file) == size ? 0 : -1;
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
