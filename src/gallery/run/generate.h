// SPDX-License-Identifier: GPL-3.0-or-later
// The generation worker and the state it shares with its caller.
#pragma once

#include "gallery/plan/file_list.h"
#include "gallery/run/generation_state.h"
#include "gallery/work/picture_work.h"
#include "settings/gallery_settings.h"

// The worker's body: writes the gallery of `list` under settings.tDstName.
// Runs on the caller's thread; start it on a thread of its own to keep a
// window responsive.
void Generate(const GallerySettings &settings, FileList &list, GenerationState &state);

// The same with other picture operations in place of the program's own.
void Generate(const GallerySettings &settings, FileList &list, GenerationState &state,
              const PicturePipeline &pipeline);
