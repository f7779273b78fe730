// Placeholder until the resize engine lands: leaves pictures unchanged.
#include "scale/resize.h"

int scale(Picture *, int, int, int) {
    return 0;
}

int ScalePicture(Picture *picture, int newWidth, int newHeight, int kind) {
    if (picture->data == nullptr) {
        return 0;
    }
    scale(picture, newWidth, newHeight, kind);
    return 1;
}

int Convert(Picture *picture, int newWidth, int newHeight, int kind) {
    return ScalePicture(picture, newWidth, newHeight, kind);
}
