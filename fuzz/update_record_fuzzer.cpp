// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the update record and journal readers: any bytes read safely, a
// record read survives being written and read again unchanged, and every
// path read is text without a NUL byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/update_manifest.h"

namespace {

void check_paths(const std::vector<std::string> &paths) {
    for (const std::string &path : paths) {
        if (path.empty() || path.find('\0') != std::string::npos) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Manifest record;
    if (parse_manifest(text, record) == ManifestRead::read) {
        Manifest again;
        if (parse_manifest(format_manifest(record), again) != ManifestRead::read ||
            !(again == record)) {
            std::abort();
        }
        for (const ManifestEntry &entry : record.entries) {
            for (const RecordedFile &file : entry.files) {
                check_paths({file.path});
            }
        }
        check_paths(record.albums);
    }
    std::vector<std::string> paths;
    if (parse_journal(text, paths)) {
        check_paths(paths);
    }
    return 0;
}
