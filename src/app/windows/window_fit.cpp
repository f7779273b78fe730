// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing a window so that its frame, title bar included, lies within the screen's free area.
#include "app/windows/window_fit.h"

#include <QWidget>
#include <algorithm>

#include "app/windows/picture_placement.h"

namespace {

// Title bars of the common desktops are one and a half to two lines of
// their font high; a guess on the tall side leaves a little room, one on
// the short side would put the bottom edge off the screen.
constexpr int kTitleLines = 2;
constexpr int kBorder = 4;

}  // namespace

QRect fit_on_screen(const QRect &screen, const QRect &frame, const QMargins &margins, QSize wanted,
                    QSize least) {
    const QSize extent(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize inner = wanted.boundedTo(screen.size() - extent).expandedTo(least);
    const QRect kept = keep_within(screen, QRect(frame.topLeft(), inner + extent));
    return kept.marginsRemoved(margins);
}

QMargins guessed_frame_margins(const QWidget &window) {
    const int title = window.fontMetrics().height() * kTitleLines;
    return {kBorder, title + kBorder, kBorder, kBorder};
}

QMargins frame_margins_of(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}
