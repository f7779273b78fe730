// The toolkit's state store: the gadgets with a persistence ID, kept in an INI file.
#pragma once

#include <QSettings>
#include <memory>

class MainWindow;

// The store under organisation and application "Tessarine" in the user's
// configuration directory.
std::unique_ptr<QSettings> open_state_store();

// Writes the value of every gadget with a persistence ID (keys "1" to "25"),
// and the decoders' pixel cap in megapixels (key "26").
void save_gadget_state(const MainWindow &window, QSettings &store);

// Gives every persisted gadget its stored value back; each change notifies
// like a change by the user, and sets the decoders' pixel cap from key "26".
// Keys that are absent or malformed are skipped.
void restore_gadget_state(MainWindow &window, QSettings &store);
