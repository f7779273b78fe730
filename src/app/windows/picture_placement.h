// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture window goes: on the screen, beside the main window, hiding little of it.
#pragma once

#include <QRect>
#include <QSize>

// The frame rectangle for a picture window whose frame wants `size`, on a
// screen whose free area is `screen`, with the main window's frame at
// `main`. The size is cut to the screen, and the window always lies within
// it. It goes beside the main window: right of it, left of it (level with
// its top), below or above it (level with its left side), the first of
// these that hides none of it. Where every place must hide some of it, the
// window goes to the place that hides the least (one of those pushed
// against the screen's edge, or centred over the main window), never over
// it at the screen's corner when a place that hides less exists.
QRect place_picture_window(const QRect &screen, const QRect &main, QSize size);

// `frame` moved the least that puts it within `screen` (its top left
// corner first when it is larger).
QRect keep_within(const QRect &screen, const QRect &frame);
