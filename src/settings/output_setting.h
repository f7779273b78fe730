// SPDX-License-Identifier: GPL-3.0-or-later
// A setting that shapes the files a run makes, as the update fingerprint
// writes it.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "settings/gallery_settings.h"

// One setting in the update fingerprint: its name there and its value as
// written from a run's settings. An update makes every entry again when
// the written value of one changes, so a setting belongs here when it
// changes the bytes of a thumbnail, a picture or another made file.
struct OutputSetting {
    std::string_view name;
    std::string (*value)(const GallerySettings &settings);
};

// The value of the field `Field` of the settings, as the fingerprint writes
// it: a number, a choice as the number of its label, a switch as 0 or 1.
template <auto Field>
std::string setting_value(const GallerySettings &settings) {
    const auto &value = settings.*Field;
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_enum_v<Value>) {
        return std::to_string(choice_number(value));
    } else {
        return std::to_string(static_cast<long long>(value));
    }
}
