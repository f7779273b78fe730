// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the preferences file.
#include "settings/preferences_file.h"

#include <array>
#include <cstdint>

#include "settings/number_text.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

// The record's twelve components in file order.
std::array<uint32_t *, 12> components_of(PreferencesRecord &record) {
    // The pointers lead into the caller's record, which must outlive the array. Reading and
    // writing both follow this order, so changing it changes the file format.
    return {&record.background.red,  &record.background.green,  &record.background.blue,
            &record.text.red,        &record.text.green,        &record.text.blue,
            &record.link.red,        &record.link.green,        &record.link.blue,
            &record.visitedLink.red, &record.visitedLink.green, &record.visitedLink.blue};
}

}  // namespace

PreferencesRecord read_preferences(std::FILE *file) {
    PreferencesRecord record;
    // One variable for all twelve scans: a failed scan leaves it as it was.
    int32_t value = 0;
    for (uint32_t *component : components_of(record)) {
        // The outcome is ignored on purpose of the carry-over: "5 x" gives 5 to all twelve, as "x"
        // stays unread and stops every later scan, while "5 - 7" starts 5, 5, 7.
        scan_decimal(file, value);
        *component = static_cast<uint32_t>(value);
    }
    return record;
}

std::optional<PreferencesRecord> read_preferences_file(const std::string &path) {
    const SettingsFile file = open_settings_file(path);
    if (!file) {
        return std::nullopt;
    }
    return read_preferences(file.get());
}

std::string preferences_file_text(const PreferencesRecord &record) {
    // components_of hands out pointers to non-const, so it is given a copy of the const record.
    PreferencesRecord copy = record;
    std::string out;
    for (const uint32_t *component : components_of(copy)) {
        // The signed form is what scan_decimal can read back: 0xFFFFFFFF is written as -1, whereas
        // 4294967295 would saturate to 2147483647.
        out += std::to_string(static_cast<int32_t>(*component));
        out += ' ';
    }
    return out;
}

SaveOutcome write_preferences_file(const std::string &path, const PreferencesRecord &record) {
    return replace_file_contents(path, preferences_file_text(record));
}
