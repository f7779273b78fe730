// Baseline JPEG output of 3-channel RGB buffers.
#pragma once

// Writes width x height RGB pixels to `path` as a baseline JPEG of the given
// quality, replacing any file there. Returns 0 when written (and when `data`
// is null: nothing is done), -1 when the file cannot be created or the
// library fails (a partial file is removed then).
int write_JPEG_file(const unsigned char *data, const char *path, int quality, int width,
                    int height);
