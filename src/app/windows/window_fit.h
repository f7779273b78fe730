// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing a window so that its frame, title bar included, lies within the screen's free area.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The inner rectangle of a window whose frame adds `margins` around it and
// now stands at `frame`, on a screen whose free area (without panels) is
// `screen`. The inner size is `wanted`, cut so that the frame fits the
// free area but never below `least`; the frame is then moved the least
// that keeps it within the free area (its top left corner first when even
// `least` is too large).
QRect fit_on_screen(const QRect &screen, const QRect &frame, const QMargins &margins, QSize wanted,
                    QSize least);

// The frame the desktop is likely to put around `window` before it has
// framed it (a title bar and thin borders, from the window's font); the
// real one is known once the window is shown.
QMargins guessed_frame_margins(const QWidget &window);

// The frame `window` has now, from its frame and inner rectangles: null
// before the desktop has framed it, or where nothing frames it.
QMargins frame_margins_of(const QWidget &window);
