// Placeholder until the decoders land: no file is a picture yet.
#include "picture/loader.h"

void RemoveDTPicture(Picture *picture) {
    picture->data.reset();
    picture->width = -1;
    picture->height = -1;
}

int LoadDTPicture(const char *, Picture *picture) {
    RemoveDTPicture(picture);
    picture->channels = 0;
    return -1;
}
