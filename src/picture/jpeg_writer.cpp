// Placeholder until the JPEG writer lands.
#include "picture/jpeg_writer.h"

int write_JPEG_file(const unsigned char *, const char *, int, int, int) {
    return -1;
}
