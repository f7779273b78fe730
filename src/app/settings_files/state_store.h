// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's state store: the gadgets with a persistence ID, kept in an INI file.
#pragma once

#include <QSettings>
#include <cstdint>
#include <memory>

class MainWindow;

// The store under organisation and application "Tessarine" in the user's
// configuration directory.
std::unique_ptr<QSettings> open_state_store();

// Writes the value of every gadget with a persistence ID (keys "1" to "25"),
// texts by their bytes (a QByteArray where they are not UTF-8), and the
// decoders' pixel cap in megapixels (key "26").
void save_gadget_state(const MainWindow &window, QSettings &store);

// Gives every persisted gadget its stored value back; each change notifies
// like a change by the user, and sets the decoders' pixel cap from key "26".
// A store edited by hand or damaged gives only what the gadgets take: a
// text up to its first line feed and first refused character, cut to its
// field's length; an index clamped to its labels. Keys that are absent or
// malformed (no text, no number, nothing acceptable) are skipped.
void restore_gadget_state(MainWindow &window, QSettings &store);

// The settings-store key of the picture threads' memory budget, in
// megabytes: a value with no gadget (edited in the INI file), read by every
// Generate.
inline constexpr char kMemoryBudgetKey[] = "27";

// The memory budget kept under kMemoryBudgetKey, in bytes; 0 (the default
// budget) when it is absent, not a whole number of megabytes, or below 1.
uint64_t stored_memory_budget(QSettings &store);
