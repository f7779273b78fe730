// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded line reader shared by the settings files.
#include "file/line_reader.h"

int freadLine(std::string &line, std::FILE *file, size_t capacity) {
    line.clear();
    for (;;) {
        const int byte = std::getc(file);
        if (byte == EOF) {
            return 0;
        }
        if (byte == '\n') {
            return 1;
        }
        // Past the capacity the bytes are read and dropped: the line stays
        // cut, and the following lines keep their places.
        if (line.size() < capacity) {
            line.push_back(static_cast<char>(byte));
        }
    }
}
