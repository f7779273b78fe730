// SPDX-License-Identifier: GPL-3.0-or-later
// Gauge value and text of the progress window.
#include "app/run_bridge/progress_display.h"

int gauge_value(int fileNr, int files) {
    if (files <= 1) {
        return 100;  // 0 / 0: the only picture is done
    }
    const float quotient = static_cast<float>(fileNr) / static_cast<float>(files - 1);
    const float percent = static_cast<float>(static_cast<double>(quotient) * 100.0);
    if (!(percent > 0.0f)) {
        return 0;
    }
    return percent >= 100.0f ? 100 : static_cast<int>(percent);
}

QString gauge_text(int fileNr, int files) {
    return QStringLiteral("%1 / %2").arg(fileNr + 1).arg(files);
}
