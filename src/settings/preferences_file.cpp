// Reading and writing the preferences file.
#include "settings/preferences_file.h"

#include <array>
#include <cstdint>

#include "settings/number_text.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

// The record's twelve components in file order.
std::array<uint32_t *, 12> componentsOf(PreferencesRecord &record) {
    return {&record.background.red,  &record.background.green,  &record.background.blue,
            &record.text.red,        &record.text.green,        &record.text.blue,
            &record.link.red,        &record.link.green,        &record.link.blue,
            &record.visitedLink.red, &record.visitedLink.green, &record.visitedLink.blue};
}

}  // namespace

PreferencesRecord readPreferences(std::FILE *file) {
    PreferencesRecord record;
    // One variable for all twelve scans: a failed scan leaves it as it was.
    int32_t value = 0;
    for (uint32_t *component : componentsOf(record)) {
        scanDecimal(file, value);
        *component = static_cast<uint32_t>(value);
    }
    return record;
}

std::optional<PreferencesRecord> readPreferencesFile(const std::string &path) {
    const SettingsFile file = openSettingsFile(path);
    if (!file) {
        return std::nullopt;
    }
    return readPreferences(file.get());
}

std::string preferencesFileText(const PreferencesRecord &record) {
    PreferencesRecord copy = record;
    std::string out;
    for (const uint32_t *component : componentsOf(copy)) {
        out += std::to_string(static_cast<int32_t>(*component));
        out += ' ';
    }
    return out;
}

SaveOutcome writePreferencesFile(const std::string &path, const PreferencesRecord &record) {
    return replaceFileContents(path, preferencesFileText(record));
}
