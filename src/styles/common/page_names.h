// SPDX-License-Identifier: GPL-3.0-or-later
// The names every style gives its pages and the ways between them: index
// page names, the numbered site title, and the way up from a folder.
#pragma once

#include <string>

// File name of the index page with index `index`: `htmlName` for 0, else
// the number index - 1 followed by `htmlName` (0index.html, 1index.html...).
std::string page_name(int index, const std::string &htmlName);

// The site title `title` as page `index` of `pages` shows it: as it is for
// a single page, else with each %d the page number (index + 1) and each %%
// one %; any other character, a lone % too, stays as it is.
std::string site_title_of_page(const std::string &title, int pages, int index);

// Directory levels from `pictureDir` up to the destination: 0 for an empty
// name, else 1 plus one per "/".
int back_link_depth(const std::string &pictureDir);

// Path of the page file of the picture `name`.
std::string picture_page_path(const std::string &destination, const std::string &pictureDir,
                              const std::string &name);

// `folder` as the modern pages link into it: its path without "." or empty
// parts ("./pic//" is "pic"), "" for the destination itself.
std::string link_folder(const std::string &folder);

// "../" once for every part of link_folder(`folder`): the way from a page
// in it up to the destination.
std::string way_up_from(const std::string &folder);
