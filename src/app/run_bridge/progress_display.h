// SPDX-License-Identifier: GPL-3.0-or-later
// What the progress gauge shows for the worker's counters.
#pragma once

#include <QString>

// The gauge value (0 to 100) after picture `fileNr` (from 0) of `files`:
// fileNr / (files - 1) in single precision, times 100 rounded back to single
// precision, truncated. A run of one picture shows a full gauge.
int gauge_value(int fileNr, int files);

// The gauge text: "fileNr + 1 / files".
QString gauge_text(int fileNr, int files);
