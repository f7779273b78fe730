// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the preferences reader: any bytes scan safely, and the twelve
// components survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>

#include "memory_file.h"
#include "settings/preferences_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const PreferencesRecord record = read_preferences(open_memory(data, size).get());
    const PreferencesRecord again =
        read_preferences(open_memory(preferences_file_text(record)).get());
    if (!(again == record)) {
        std::abort();
    }
    return 0;
}
