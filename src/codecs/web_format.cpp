// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the formats browsers show from those they do not, and animated
// files from still ones, as each format's line in the table says.
#include "codecs/web_format.h"

#include <unistd.h>

#include "codecs/formats.h"

WebFormat web_format_of(int fd, uint64_t size) {
    WebFormat result;
    uint8_t head[kSniffLength];
    const size_t wanted = size < sizeof head ? static_cast<size_t>(size) : sizeof head;
    const ssize_t length = ::pread(fd, head, wanted, 0);
    if (length <= 0) {
        return result;
    }
    const size_t have = static_cast<size_t>(length);
    const PictureFormat *format = find_picture_format(head, have);
    if (format == nullptr) {
        return result;
    }
    result.decodable = true;
    result.shownByBrowsers = format->shown_by_browsers(head, have);
    result.animated = result.shownByBrowsers && format->animated != nullptr &&
                      format->animated(fd, size, head, have);
    return result;
}
