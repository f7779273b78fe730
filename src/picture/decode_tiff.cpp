// tiff decoding (not yet wired to its library).
#include "picture/decoder.h"

DecodeStatus decode_tiff(const DecodeInput &, Picture *) {
    return DecodeStatus::bad_data;
}
