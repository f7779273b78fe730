// SPDX-License-Identifier: GPL-3.0-or-later
// The files a style's pages share (the modern stylesheet and script),
// written into the destination before the first page that links them.
#pragma once

#include "file/safe_output.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "settings/gallery_settings.h"
#include "styles/style.h"

// Writes each of `style`'s shared files as planned in `plan` into the open
// `destination`. A file that cannot be written is counted and shown, and
// the run goes on (its pages work without their style); an update leaves
// one whose bytes are the same as it stands.
void write_shared_files(const GalleryStyle &style, const GallerySettings &settings,
                        const RunPlan &plan, const OutputFolder &destination,
                        const RunReport &report);
