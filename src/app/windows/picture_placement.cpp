// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the picture window's place from the screen and the main window.
#include "app/windows/picture_placement.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Room left between the two windows when they stand side by side.
constexpr int kGap = 8;

int64_t area_of(const QRect &rect) {
    return rect.isEmpty() ? 0 : int64_t{rect.width()} * rect.height();
}

}  // namespace

QRect keep_within(const QRect &screen, const QRect &frame) {
    QRect kept = frame;
    kept.moveRight(std::min(kept.right(), screen.right()));
    kept.moveBottom(std::min(kept.bottom(), screen.bottom()));
    kept.moveLeft(std::max(kept.left(), screen.left()));
    kept.moveTop(std::max(kept.top(), screen.top()));
    return kept;
}

QRect place_picture_window(const QRect &screen, const QRect &main, QSize size) {
    size = size.boundedTo(screen.size());
    // Beside it, in the order of preference; a later side wins only by
    // hiding less of the main window.
    const std::array<QRect, 4> sides = {
        QRect(QPoint(main.right() + 1 + kGap, main.top()), size),
        QRect(QPoint(main.left() - kGap - size.width(), main.top()), size),
        QRect(QPoint(main.left(), main.bottom() + 1 + kGap), size),
        QRect(QPoint(main.left(), main.top() - kGap - size.height()), size),
    };
    QRect best;
    int64_t leastHidden = INT64_MAX;
    for (const QRect &side : sides) {
        const QRect kept = keep_within(screen, side);
        const int64_t hidden = area_of(kept.intersected(main));
        if (hidden < leastHidden) {
            best = kept;
            leastHidden = hidden;
        }
    }
    // Where no side hides less, centred over it looks meant, not thrown
    // into a corner.
    QRect centred(QPoint(0, 0), size);
    centred.moveCenter(main.center());
    centred = keep_within(screen, centred);
    if (leastHidden > 0 && area_of(centred.intersected(main)) <= leastHidden) {
        return centred;
    }
    return best;
}
