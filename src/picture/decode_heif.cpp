// heif decoding (not yet wired to its library).
#include "picture/decoder.h"

DecodeStatus decode_heif(const DecodeInput &, Picture *) {
    return DecodeStatus::bad_data;
}
