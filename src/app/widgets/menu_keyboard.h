// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar from the keyboard: a lone Alt and F10 reach it, as on other desktops.
#pragma once

class QMenuBar;
class QWidget;

// Makes `bar` of `window` reachable without a mouse. A lone Alt (pressed
// and released with no other key between) puts the bar in Qt's keyboard
// mode: the first title is highlighted, the arrows move and open, a
// mnemonic letter opens its menu, Escape leaves. Qt's styles on Linux
// leave that mode off, so the bar gets a style that turns it on. F10 in
// `window` opens the first menu. Alt with a letter reaches a title by its
// mnemonic in any style.
void reach_menu_bar_by_keyboard(QWidget &window, QMenuBar &bar);
