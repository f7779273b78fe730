// SPDX-License-Identifier: GPL-3.0-or-later
// Index page files: opened, filled with a style's pieces, put in place.
#include "gallery/run/index_page_writer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "file/path_join.h"
#include "file/report.h"
#include "styles/common/page_names.h"

IndexPageWriter::IndexPageWriter(const GallerySettings &settings, const IndexPageLayout &layout,
                                 int pages, WriteGuard mayWrite, const OutputFolder &destination,
                                 std::function<void(const std::string &path)> onReplacedLink)
    : settings_(settings),
      layout_(&layout),
      mayWrite_(std::move(mayWrite)),
      pages_(pages),
      perRow_(std::max(1, settings.picsColumns)),
      perPage_(perRow_ * std::max(1, settings.tColumnsOnPage)),
      destination_(destination),
      onReplacedLink_(std::move(onReplacedLink)) {}

// Keeps why the page at `path` failed, also said in the debug output;
// false, for the caller to return.
bool IndexPageWriter::fail(const std::string &path, std::string reason) {
    report_failure(path, reason);
    failure_ = Failure{path, std::move(reason)};
    return false;
}

bool IndexPageWriter::open_page(int index) {
    const std::string name = page_name(index, settings_.tHtmlName);
    const std::string path = AddPart(settings_.tDstName, name);
    if (mayWrite_ && !mayWrite_(path)) {
        return fail(path, "it would replace a source picture");
    }
    // A name with a folder in it is reached inside the destination like
    // any output folder, without following a link and without making it.
    const OutputFolder *folder = &destination_;
    const size_t slash = name.rfind('/');
    pageName_ = slash == name.npos ? name : name.substr(slash + 1);
    if (slash != name.npos) {
        Failure failure;
        if (reach_folder(destination_, name.substr(0, slash), false, pageFolder_, failure) !=
            ReachStatus::reached) {
            return fail(path, failure.reason);
        }
        folder = &pageFolder_;
    }
    // A folder under the page's name would refuse the page only at its
    // end: it cannot be created, as the open of the page itself would say.
    const bool folderInTheWay = is_folder_at(*folder, pageName_);
    stream_ = !folderInTheWay && file_.create(*folder) ? file_.stream() : nullptr;
    if (stream_ == nullptr) {
        const std::string reason = folderInTheWay ? system_reason(EISDIR) : file_.failure().reason;
        file_.discard();
        return fail(path, reason);
    }
    openPage_ = path;
    index_ = index;
    pageText_.clear();
    write(layout_->head(pages_, index, upLink_));
    column_ = 0;
    onPage_ = 0;
    return true;
}

bool IndexPageWriter::open_first() {
    return open_page(0);
}

// An update keeps the page's bytes until it is closed, to leave a page
// that stays the same as it stands; a plain run writes them as they come.
void IndexPageWriter::write(const std::string &text) {
    if (settings_.update) {
        pageText_ += text;
    } else {
        put(text);
    }
}

void IndexPageWriter::put(const std::string &text) {
    if (stream_ != nullptr && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
        if (!writeFailed_) {
            writeError_ = errno;
        }
        writeFailed_ = true;
    }
}

// A page reaches its name only when every byte of it was written: a page
// cut short by a full disk is dropped rather than left looking whole.
// Closing flushes the last buffered bytes, so the publish tells too.
bool IndexPageWriter::close_page() {
    if (settings_.update) {
        if (file_.keep_if_same(pageName_, pageText_)) {
            stream_ = nullptr;
            return true;
        }
        put(pageText_);
    }
    stream_ = nullptr;
    const bool cut = writeFailed_;
    writeFailed_ = false;
    if (cut) {
        file_.discard();
        return fail(openPage_, system_reason(writeError_));
    }
    const PublishStatus status = file_.publish(pageName_);
    if (status == PublishStatus::failed) {
        return fail(openPage_, file_.failure().reason);
    }
    if (status == PublishStatus::replaced_link && onReplacedLink_) {
        onReplacedLink_(openPage_);
    }
    return true;
}

void IndexPageWriter::add_cell(const std::string &name, const std::string &comment) {
    IndexCell cell;
    cell.name = name;
    cell.comment = comment;
    add_cell(cell);
}

void IndexPageWriter::add_cell(const IndexCell &cell) {
    write(layout_->cell(cell));
}

void IndexPageWriter::add_album_cell(const AlbumCell &cell) {
    write(layout_->album(cell));
}

bool IndexPageWriter::count_picture(bool picturesRemain) {
    if (++column_ == perRow_) {
        write(layout_->row_break());
        column_ = 0;
    }
    if (++onPage_ == perPage_ && picturesRemain) {
        write(layout_->page_break_end(index_));
        return close_page() && open_page(index_ + 1);
    }
    return true;
}

bool IndexPageWriter::finish() {
    if (stream_ == nullptr) {
        return true;
    }
    write(layout_->last_page_end(index_));
    return close_page();
}
