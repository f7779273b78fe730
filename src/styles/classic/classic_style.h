// SPDX-License-Identifier: GPL-3.0-or-later
// The classic style: HTML 4 pages with tables of thumbnails, the picture
// and its thumbnail as the picture settings make them, no shared files.
#pragma once

#include "styles/style.h"

const GalleryStyle &classic_style();
