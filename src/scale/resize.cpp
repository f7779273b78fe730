// SPDX-License-Identifier: GPL-3.0-or-later
// In-place resize of a Picture: two separable passes in the order that keeps
// the intermediate picture smallest.
#include "scale/resize.h"

#include <cstdint>
#include <cstring>

#include "scale/filters.h"
#include "scale/passes.h"
#include "scale/weights.h"

namespace {

// The weights tables of both passes, built before any pixel moves so that a
// table that cannot be allocated leaves the picture as it was. A pass that
// keeps its size needs no table (it is a copy).
struct PassTables {
    WeightsTable horizontal;
    WeightsTable vertical;
};

bool build_tables(PassTables *tables, const CGenericFilter *filter, const Picture *picture,
                  int newWidth, int newHeight) {
    if (newWidth != picture->width &&
        create_weights_table(&tables->horizontal, filter, newWidth, picture->width) == 0) {
        return false;
    }
    if (newHeight != picture->height &&
        create_weights_table(&tables->vertical, filter, newHeight, picture->height) == 0) {
        return false;
    }
    return true;
}

void copy_rows(const Picture *source, Picture *destination) {
    std::memcpy(destination->data.get(), source->data.get(),
                picture_byte_count(destination->width, destination->height, source->channels));
}

void run_horizontal(const PassTables &tables, const Picture *source, Picture *destination) {
    if (destination->width == source->width) {
        copy_rows(source, destination);
    } else {
        horizontal_pass(&tables.horizontal, source, destination, destination->width,
                        destination->height);
    }
}

void run_vertical(const PassTables &tables, const Picture *source, Picture *destination) {
    if (destination->height == source->height) {
        copy_rows(source, destination);
    } else {
        vertical_pass(&tables.vertical, source, destination, destination->width,
                      destination->height);
    }
}

}  // namespace

int scale_into(const Picture *source, Picture *destination, int newWidth, int newHeight, int kind) {
    if (source->data == nullptr || newWidth < 1 || newHeight < 1) {
        return 0;
    }
    const int width = source->width;
    const int height = source->height;
    const int channels = source->channels;
    if (picture_byte_count(newWidth, newHeight, channels) == 0 ||
        picture_byte_count(width, height, channels) == 0) {
        return 0;
    }
    CGenericFilter filter;
    start_CGenericFilter(&filter, static_cast<unsigned>(kind));
    PassTables tables;
    if (!build_tables(&tables, &filter, source, newWidth, newHeight)) {
        return 0;
    }
    // The products are compared in 64 bits: in 32 bits they could wrap and
    // pick the larger intermediate. The smaller one never holds more bytes
    // than the larger of source and target, so it always fits.
    const bool horizontalFirst = static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(height) <=
                                 static_cast<uint64_t>(newHeight) * static_cast<uint64_t>(width);
    Picture intermediate;
    const int intermediateWidth = horizontalFirst ? newWidth : width;
    const int intermediateHeight = horizontalFirst ? height : newHeight;
    if (new_picture(&intermediate, intermediateWidth, intermediateHeight, channels) == nullptr) {
        return 0;
    }
    if (horizontalFirst) {
        run_horizontal(tables, source, &intermediate);
    } else {
        run_vertical(tables, source, &intermediate);
    }
    // The source is no longer read: when it is the destination, its pixels
    // can go now.
    if (new_picture(destination, newWidth, newHeight, channels) == nullptr) {
        free_picture(&intermediate);
        return 0;
    }
    if (horizontalFirst) {
        run_vertical(tables, &intermediate, destination);
    } else {
        run_horizontal(tables, &intermediate, destination);
    }
    free_picture(&intermediate);
    return 1;
}

int scale(Picture *picture, int newWidth, int newHeight, int kind) {
    return scale_into(picture, picture, newWidth, newHeight, kind);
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
