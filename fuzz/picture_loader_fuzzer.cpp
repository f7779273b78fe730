// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the picture loader: any bytes, through the same sniffers and
// decoders as a file, must give 0 with a well-formed picture or -1/1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "codecs/common/decoder.h"
#include "codecs/loader.h"

// libheif 1.15's AV1 plugin leaks dav1d's data wrapper when dav1d refuses
// a broken stream; that memory is not ours to release.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdav1d.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Honest headers may ask for up to 4 GiB; the fuzzer's memory limit is
    // lower, so pictures are kept to 16 megapixels here.
    set_decode_pixel_limit(uint64_t{1} << 24);
    // "Error in datatype" lines would flood the fuzzer's output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Picture picture;
    const LoadHint hint{64, 48};
    for (const LoadHint *with : {static_cast<const LoadHint *>(nullptr), &hint}) {
        const int result = load_picture_from_memory(data, size, "fuzz", &picture, with);
        if (result == 0) {
            const uint32_t bytes = picture_byte_count(picture.width, picture.height, 3);
            if (picture.data == nullptr || picture.channels != 3 || bytes == 0) {
                std::abort();
            }
            // Touch the first and last byte: the buffer must be that large.
            volatile uint8_t edge = picture.data[0] ^ picture.data[bytes - 1];
            (void)edge;
        } else if (result != -1 && result != 1) {
            std::abort();
        }
        if (size < 3 || data[0] != 0xFF) {
            break;  // the hint only changes JPEG decoding
        }
    }
    RemoveDTPicture(&picture);
    return 0;
}
