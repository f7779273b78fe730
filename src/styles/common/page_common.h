// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces every gallery page shares: the document head and the body tag.
#pragma once

#include <string>

#include "settings/gallery_settings.h"

// The addresses of the footer's validator link and badge; the hosts are set
// when the program is built (TESSARINE_VALIDATOR_URL, TESSARINE_BADGE_URL).
#ifndef TESSARINE_VALIDATOR_URL
#define TESSARINE_VALIDATOR_URL "http://validator.w3.org/check?uri=referer"
#endif
#ifndef TESSARINE_BADGE_URL
#define TESSARINE_BADGE_URL "http://www.w3.org/Icons/valid-html401"
#endif

// The DOCTYPE, html and head elements with `title` (already escaped).
std::string page_document_head(const std::string &title);

// The body tag with the four page colours of `settings`, ending " >\n".
std::string put_colors(const GallerySettings &settings);
