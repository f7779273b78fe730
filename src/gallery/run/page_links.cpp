// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a run's picture pages and keeping their links whole in list
// order.
#include "gallery/run/page_links.h"

#include <algorithm>
#include <new>
#include <utility>

#include "file/regular_file.h"
#include "file/report.h"
#include "file/safe_output.h"
#include "gallery/run/picture_page_file.h"
#include "styles/common/page_names.h"

// What the fields of entry `index`'s page show, but its neighbours.
PicturePageFields PageLinks::page_fields(int index, const PictureOutcome &outcome) const {
    PicturePageFields fields;
    fields.destination = settings_.tDstName;
    fields.pictureDir = settings_.tPictureDir;
    fields.name = plan_.planned(index).name;
    fields.mainPage = settings_.tHtmlName;
    fields.comment = plan_.entry(index).comment;
    fields.textMode = settings_.tCommSubpage;
    fields.menuMode = settings_.tPageMenu;
    const long long perPage = static_cast<long long>(std::max(1, settings_.picsColumns)) *
                              std::max(1, settings_.tColumnsOnPage);
    fields.listedName = plan_.listed_name(index);
    fields.indexPage =
        page_name(static_cast<int>((plan_.album_count() + index) / perPage), settings_.tHtmlName);
    fields.extraNames = plan_.extra_names(index);
    fields.shown = outcome.shown;
    fields.shared = plan_.shared();
    return fields;
}

// Writes the page of `fields`: how it was put in place, or its Failure.
// An update leaves a page that stands there (`standing`) as it is when its
// bytes are the same: `made` then stays false. A standing page that cannot
// be written again goes, as a page that could not be made is missing.
Result<PublishStatus> PageLinks::write_page(const PicturePageFields &fields, bool standing,
                                            bool &made) const {
    made = false;
    const std::string name = fields.name + ".html";
    if (standing &&
        keep_same_file(folders_.pictures, name, picture_page_bytes(fields, settings_))) {
        return PublishStatus::published;
    }
    Result<PublishStatus> written = gen(fields, settings_, folders_.pictures);
    if (written) {
        made = true;
    } else if (standing) {
        remove_output(folders_.pictures, name);
        report_failure(written.failure().file, written.failure().reason);
    }
    return written;
}

void PageLinks::write_own_page(int index, PictureOutcome &outcome) const {
    if (!outcome.written || !folders_.pictures.is_open()) {
        return;
    }
    WrittenPage &page = outcome.page;
    const std::string &name = plan_.planned(index).name;
    const bool standing = settings_.update && is_regular_file_at(folders_.pictures, name + ".html");
    try {
        page.tried = true;
        page.fields = page_fields(index, outcome);
        page.fields.previous = plan_.expected_neighbour(index, -1);
        page.fields.next = plan_.expected_neighbour(index, 1);
        const Result<PublishStatus> written = write_page(page.fields, standing, page.made);
        if (written) {
            page.status = *written;
        } else {
            page.status = PublishStatus::failed;
            page.reason = written.failure().reason;
        }
    } catch (const std::bad_alloc &) {
        if (!standing) {
            remove_output(folders_.pictures, name + ".html");
        }
        throw;
    }
}

bool PageLinks::adopt(int index, WrittenPage &page) {
    const std::string &path = plan_.planned(index).pagePath;
    if (!folders_.pictures.is_open()) {
        if (!folders_.picturesMissing.empty()) {
            report_.show(
                worker_message(Text::kCannotWriteDestination, path, folders_.picturesMissing));
        }
        return false;
    }
    if (!page.tried) {
        return false;
    }
    if (page.status == PublishStatus::failed) {
        report_.show(worker_message(Text::kCannotWriteDestination, path, page.reason));
        return false;
    }
    if (page.status == PublishStatus::replaced_link) {
        report_.show(worker_message(path, kReplacedLinkReason));
    }
    const std::optional<std::string> previous =
        lastPage_ ? std::optional(lastPage_->name) : std::nullopt;
    if (page.fields.previous != previous) {
        page.fields.previous = previous;
        bool made = false;
        const Result<PublishStatus> written = write_page(page.fields, true, made);
        if (!written) {
            report_.show(
                worker_message(Text::kCannotWriteDestination, path, written.failure().reason));
            return false;
        }
    }
    settle(page.fields.name);
    lastPage_ = std::move(page.fields);
    lastPagePath_ = path;
    return true;
}

void PageLinks::settle(const std::optional<std::string> &next) {
    if (lastPage_ && lastPage_->next != next) {
        relink_last_page(next);
    }
}

// Writes the last page again with `next` as its "Next", past a page that
// failed. Should that fail too, the page stays as it was, and it is said.
void PageLinks::relink_last_page(const std::optional<std::string> &next) {
    if (!lastPage_) {
        return;
    }
    lastPage_->next = next;
    const Result<PublishStatus> written = gen(*lastPage_, settings_, folders_.pictures);
    if (!written) {
        report_.show(
            worker_message(Text::kCannotWriteDestination, lastPagePath_, written.failure().reason));
    }
}
