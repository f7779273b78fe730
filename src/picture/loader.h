// Decoding a picture file of any supported format into a 3-channel Picture.
#pragma once

#include "picture/picture.h"

// Decodes `path` into `picture` as RGB (3 channels), releasing what the
// record held. Returns 0 on success, -1 when the file is not a picture the
// loader can read (or the buffer cannot be allocated), 1 when a temporary
// buffer of the palette path cannot be allocated.
int LoadDTPicture(const char *path, Picture *picture);

// Frees the pixels; width and height become -1, channels stays.
void RemoveDTPicture(Picture *picture);
