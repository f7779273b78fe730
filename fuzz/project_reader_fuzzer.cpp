// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the project file reader: any bytes read safely, and what is read
// survives being written and read again unchanged.
#include <cstdint>
#include <cstdlib>

#include "memory_file.h"
#include "settings/gadget_values.h"
#include "settings/project_file.h"
#include "settings/project_settings.h"

// Feeds the input to the project reader, writes an accepted record out as text, reads that text
// back and aborts unless both records are equal. Input that gives no record ends the run early.
// The record is then turned into gallery settings and into selected positions, and the ranges of
// both are checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto record = read_project(open_memory(data, size).get());
    if (!record) {
        return 0;
    }
    const auto again = read_project(open_memory(project_file_text(*record)).get());
    if (!again || !(*again == *record)) {
        std::abort();
    }
    const GallerySettings settings = settings_from_project(*record, GallerySettings{});
    if (!is_valid_choice(choice_number(settings.scaleMode), kScaleModeChoices) ||
        !is_valid_choice(choice_number(settings.tScale), kScaleChoices) ||
        settings.tPreviewWidth < 1 || settings.tWidth < 1 || settings.picsColumns < 1 ||
        settings.tSiteTitle.size() > 4 * 79) {
        std::abort();
    }
    // For a list of 8 entries only positions 0 to 7 may come back, whatever numbers the record
    // holds.
    for (const size_t position : selected_positions(record->selection, 8)) {
        if (position >= 8) {
            std::abort();
        }
    }
    return 0;
}
