// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemonics for the menu: the letter each title and item is reached by, marked where it is shown.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One entry of a menu (or of the menu bar): its text as shown, and the
// letter the catalog chose as its mnemonic.
struct MenuEntry {
    QString text;
    QString wanted;
};

// The labels of one menu's entries, in order, each with an '&' before its
// mnemonic, all distinct without regard to case. An entry gets the wanted
// letter where its text holds it and no earlier entry wanted it too: at
// the first occurrence that begins a word, else the first one. Any other
// entry gets the first letter or digit of its text that no entry has,
// word beginnings first, or no mnemonic when none is free. A literal '&'
// of a text shows as it is ("&&").
QStringList menu_labels(const std::vector<MenuEntry> &entries);
