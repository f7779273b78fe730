// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back the pictures of a run that ended in their middle.
#include "gallery/run/memory_rollback.h"

#include <optional>

#include "file/report.h"

void RunRollback::take_back_uncommitted(PicturePool &pool, int from) const {
    pool.stop();
    for (int index = from; index < plan.count(); ++index) {
        std::optional<PictureOutcome> outcome;
        try {
            outcome = pool.take(index);
        } catch (...) {
            // A picture whose work failed may still have left its
            // thumbnail: taken back like the others.
            outcome.emplace().written = true;
        }
        if (!outcome) {
            return;
        }
        const PlannedPicture &planned = plan.planned(index);
        if (!outcome->written || planned.name.empty()) {
            continue;
        }
        folders.take_back(planned, outcome->page.tried && outcome->page.made);
    }
}

void RunRollback::end_on_memory_error(PicturePool &pool, int index, const WrittenPage *committed,
                                      IndexPageWriter &pages) const {
    report.fail(Text::kCannotAllocateMemory);
    const PlannedPicture &planned = plan.planned(index);
    // A commit that got as far as taking the picture's page into the links
    // keeps it: the page before already leads there.
    const bool pageKept = committed != nullptr && links.last_is(planned.pagePath);
    links.settle(std::nullopt);
    if (!pageKept && !planned.name.empty()) {
        folders.take_back(planned, committed != nullptr && committed->tried && committed->made);
    }
    take_back_uncommitted(pool, index + 1);
    // The memory error stays the run's message; a page cut short is only
    // noted.
    if (!pages.finish()) {
        report_debug("Generate: %s not written whole after the memory error\n",
                     pages.failure().file.c_str());
    }
}
