// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style: HTML5 pages with a responsive grid, thumbnails and web
// versions fitted in boxes, and a shared stylesheet and script.
#pragma once

#include "styles/style.h"

const GalleryStyle &modern_style();
