// SPDX-License-Identifier: GPL-3.0-or-later
// The picture libraries' versions, one a format of the table, each asked of
// its library where it can say it at run time, else as it was when the
// program was built.
#include "codecs/library_versions.h"

#include "codecs/formats.h"

std::string picture_library_versions() {
    std::string line;
    for (const PictureFormat &format : picture_formats()) {
        if (!line.empty()) {
            line += ' ';
        }
        line += format.library_version();
    }
    return line;
}
