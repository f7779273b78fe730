// SPDX-License-Identifier: GPL-3.0-or-later
// The picture pages of a run and their "Previous" and "Next" links: each
// page written by the thread that made its picture, then taken into the
// links in list order, and written again where a neighbour has no page.
#pragma once

#include <optional>
#include <string>

#include "file/failure.h"
#include "gallery/run/run_folders.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "gallery/work/picture_work.h"
#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// The pages of one run's pictures and the chain of links between them.
class PageLinks {
  public:
    PageLinks(const GallerySettings &settings, const RunPlan &plan, const RunFolders &folders,
              const RunReport &report)
        : settings_(settings), plan_(plan), folders_(folders), report_(report) {}

    // The page of entry `index`, written by the thread that made its
    // picture, so that the pages of many small pictures are written side by
    // side. It leads to the neighbours expected; adopt, in list order,
    // writes it again in the rare case that they have no page. Memory that
    // runs out takes back a page made here, as the picture's other files
    // will be.
    void write_own_page(int index, PictureOutcome &outcome) const;

    // Takes entry `index`'s page into the run's links, in list order. A
    // page that is missing is said (the caller counts it), and its
    // neighbours link past it. A page whose "Previous" is not the last page
    // is written again, as is the last page when its "Next" does not lead
    // here; should that fail, this page goes and is said, as one that could
    // not be made. The page's fields move into the links; what it tried and
    // made stays. False when the entry has no page.
    bool adopt(int index, WrittenPage &page);

    // Leads the last page to `next`: written again when it leads elsewhere.
    void settle(const std::optional<std::string> &next);

    // Whether the last page taken into the links is the one at `pagePath`.
    bool last_is(const std::string &pagePath) const {
        return lastPage_ && lastPagePath_ == pagePath;
    }

  private:
    PicturePageFields page_fields(int index, const PictureOutcome &outcome) const;
    Result<PublishStatus> write_page(const PicturePageFields &fields, bool standing,
                                     bool &made) const;
    void relink_last_page(const std::optional<std::string> &next);

    const GallerySettings &settings_;
    const RunPlan &plan_;
    const RunFolders &folders_;
    const RunReport &report_;
    // The last page taken into the links, in list order: its name is the
    // "Previous" of the next page, and it is written again when its "Next"
    // turns out to lead to an entry without a page.
    std::optional<PicturePageFields> lastPage_;
    std::string lastPagePath_;
};
