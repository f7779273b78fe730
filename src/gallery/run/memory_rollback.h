// SPDX-License-Identifier: GPL-3.0-or-later
// What a run takes back when it ends in the middle of its pictures: the
// ones started ahead of the last commit, and after memory ran out the
// picture it happened to as well, so that no cell or page shows them.
#pragma once

#include "gallery/run/index_page_writer.h"
#include "gallery/run/page_links.h"
#include "gallery/run/run_folders.h"
#include "gallery/run/run_plan.h"
#include "gallery/run/run_report.h"
#include "gallery/work/picture_pool.h"
#include "gallery/work/picture_work.h"

// The parts of a run that a rollback takes back from.
struct RunRollback {
    const RunPlan &plan;
    const RunFolders &folders;
    PageLinks &links;
    RunReport &report;

    // After a failure, the pictures `pool` had started ahead of the last
    // commit (index `from` on) are finished and then taken back through
    // their folders' descriptors: no cell or page of the run shows them.
    void take_back_uncommitted(PicturePool &pool, int from) const;

    // Memory that ran out for picture `index` (in its work, or in its
    // commit, whose page is `committed`) ends the run on that message, but
    // what was written keeps its links: the last page leads nowhere, as
    // nothing after it is kept; the picture's own files and the ones
    // started ahead are taken back; the open index page gets its end as
    // after an abort.
    void end_on_memory_error(PicturePool &pool, int index, const WrittenPage *committed,
                             IndexPageWriter &pages) const;
};
