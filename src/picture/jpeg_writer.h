// Baseline JPEG output of 3-channel RGB buffers.
#pragma once

// Writes width x height RGB pixels to `path` as a baseline JPEG of the given
// quality, replacing any file there. Returns 0 when written (and when `data`
// is null: nothing is done), -1 when the file cannot be created or the
// library fails (a partial file is removed then). Prints nothing: the
// reason of a failure (the system's, such as "No space left on device",
// or the library's, such as "Maximum supported image dimension is 65500
// pixels") is reported for the caller (take_failure_reason) and to the
// debug output.
int write_JPEG_file(const unsigned char *data, const char *path, int quality, int width,
                    int height);
