// SPDX-License-Identifier: GPL-3.0-or-later
// Bounds on what one decode may cost, the stop that ends decodes early and
// the cost a format reads from a picture's header.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The default pixel cap of a decode: 250 megapixels.
inline constexpr uint64_t kDefaultMaxPixels = 250'000'000;

// The most bytes of metadata a picture's reading keeps: one EXIF block and
// one colour profile. Larger ones are no photograph's and are left out.
inline constexpr uint64_t kMaxExifBytes = uint64_t{1} << 20;
inline constexpr uint64_t kMaxIccProfileBytes = uint64_t{4} << 20;

// The pixel cap of every decode of the process; 0 lifts the cap (the size
// limits of the formats still hold).
uint64_t decode_pixel_limit();

// Sets the pixel cap for the whole process (kDefaultMaxPixels until then);
// 0 lifts it. Decoders already running keep the cap they started with.
void set_decode_pixel_limit(uint64_t max_pixels);

// Bytes one decoder may hold for its own working storage besides the
// picture's RGB buffer: 4 bytes a pixel of the cap (about a second picture
// in 32-bit samples), at least 64 MiB. Decoders needing more are refused.
uint64_t decoder_memory_limit();

// Gives libjpeg the decoder's memory limit also where another library
// makes the decoder (libtiff's JPEG codec, which has no hook into it):
// libjpeg-turbo reads the JPEGMEM variable whenever a decoder is made, so
// it is set to decoder_memory_limit() at the default cap, unless the user
// set one. A request beyond it fails in libjpeg (this build has no backing
// store) before the memory is taken. Call it once at the start of main(),
// before any thread starts: setenv is not safe beside other threads.
void limit_library_memory();

// While alive, decodes on this thread stop early once `*flag` is true: they
// fail as a broken file does, keep no pixels and write nothing. Scopes nest;
// a null flag stops nothing.
class DecodeCancelScope {
  public:
    explicit DecodeCancelScope(const std::atomic<bool> *flag);
    ~DecodeCancelScope();
    DecodeCancelScope(const DecodeCancelScope &) = delete;
    DecodeCancelScope &operator=(const DecodeCancelScope &) = delete;

  private:
    const std::atomic<bool> *previous_;
};

// True when a decode on this thread has been asked to stop; decoders ask it
// in their row, scan and tile loops.
bool decode_cancelled();

// What decoding a picture file will cost, from its header only.
struct PictureCost {
    bool known = false;    // a picture header was read
    bool refused = false;  // over the pixel cap or a decoder limit
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t bytes = 0;  // estimated peak memory of its decode and resizes
    // Its decoder hands rows to a row sink as it decodes them, without the
    // whole picture (load_picture_rows).
    bool streams = false;
    // What besides its size a refusal is for, in words, e.g. "16385 items,
    // at most 1137 for its size"; empty for none.
    std::string detail;
};
