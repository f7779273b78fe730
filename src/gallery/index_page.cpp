// SPDX-License-Identifier: GPL-3.0-or-later
// Index pages: head, heading, menus, thumbnail cells, breaks and footer.
#include "gallery/index_page.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "file/path_join.h"
#include "file/report.h"
#include "gallery/html_escape.h"
#include "gallery/page_common.h"

// Builds the HTML of index pages and writes the pages out one at a time. The free functions return
// pieces of classic markup, some leaving tags open for a later piece to close, while
// IndexPageWriter takes its pieces from whichever layout is set. Every piece passes through write,
// which buffers it for an update or sends it straight to the open page's stream. After open_first
// succeeds, count_picture advances the row and page counters and moves to the next page when one
// is full, and finish closes the last one. A failed call leaves no page open and records its path
// in failedPage_.
std::string page_name(int index, const std::string &htmlName) {
    if (index == 0) {
        return htmlName;
    }
    return std::to_string(index - 1) + htmlName;
}

std::string site_title_of_page(const std::string &title, int pages, int index) {
    if (pages <= 1) {
        return title;
    }
    std::string out;
    for (size_t i = 0; i < title.size(); ++i) {
        // Each pair is consumed whole, so the second character is not looked at again. On page
        // index 1, "Trip %d" becomes "Trip 2", while "%%d" becomes the text "%d" rather than a
        // number.
        if (title[i] == '%' && i + 1 < title.size() && title[i + 1] == 'd') {
            out += std::to_string(index + 1);
            ++i;
        } else if (title[i] == '%' && i + 1 < title.size() && title[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += title[i];
        }
    }
    return out;
}

namespace {

bool menu_on_top(PageMenu pageMenu) {
    return pageMenu == PageMenu::kOnTop || pageMenu == PageMenu::kBoth;
}

bool menu_on_bottom(PageMenu pageMenu) {
    return pageMenu == PageMenu::kOnBottom || pageMenu == PageMenu::kBoth;
}

// A link to index page `index`, as it goes into href.
std::string page_link(const GallerySettings &settings, int index) {
    return url_encode(page_name(index, settings.tHtmlName));
}

std::string heading(const GallerySettings &settings, int pages, int index) {
    const std::string title = site_title_of_page(settings.tSiteTitle, pages, index);
    // The div opened here stays open around the whole page body; footer_and_close ends it.
    return "<div align=center>\n<h1><font face=\"Verdana,Arial\">" + html_escape(title) +
           "</font></h1>\n<BR>\n";
}

std::string top_menu(const GallerySettings &settings, int pages, int index) {
    std::string out = "<table><tr>\n";
    if (index == 0) {
        out += "<td align=\"middle\"><a href=\"" + page_link(settings, 1) +
               "\">Next</a></td>\n</tr>\n";
    } else if (index == pages - 1) {
        out += "<td align=\"middle\"><a href=\"" + page_link(settings, index - 1) +
               "\">Prev</a></td>\n</tr>\n";
    } else {
        out += "<td align=\"left\"><a href=\"" + page_link(settings, index - 1) +
               "\">Prev</a></td><td align=\"right\"><a href=\"" + page_link(settings, index + 1) +
               "\">Next</a></td>\n</tr>\n";
    }
    return out + "</table>\n<BR>\n";
}

// The link under a thumbnail, with `text` (already escaped) as its label.
std::string text_link(const std::string &link, const std::string &text) {
    return "<br><a href=\"" + link + ".html\"><font face=\"Verdana,Arial\" size=2>" + text +
           "</font></a>";
}

}  // namespace

std::string index_page_head(const GallerySettings &settings, int pages, int index,
                            const std::string &upLink) {
    std::string out = page_document_head("Tessarine");
    out += put_colors(settings);
    out += heading(settings, pages, index);
    if (!upLink.empty()) {
        out += "<table><tr>\n<td align=\"middle\"><a href=\"" + url_encode(upLink) +
               "\">Up</a></td>\n</tr>\n</table>\n<BR>\n";
    }
    if (menu_on_top(settings.tPageMenu) && pages > 1) {
        out += top_menu(settings, pages, index);
    }
    // The table and its first row are left open, so cells can follow directly; the end pieces
    // begin by closing both.
    return out + "<table>\n<tr>\n";
}

std::string thumbnail_cell(const GallerySettings &settings, const std::string &name,
                           const std::string &comment) {
    // The page suffix is added after encoding, so picture a.jpg in folder pics links to
    // pics/a.jpg.html.
    const std::string link = url_encode(settings.tPictureDir + "/" + name);
    const std::string thumbnail = settings.tPreviewDir + "/" + name;
    std::string out = "<td align=center valign=bottom><a href=\"" + link + ".html\"><img src=\"" +
                      url_encode(thumbnail) + "\" alt=\"" + html_escape(thumbnail) +
                      "\" border=0></a>";
    if (settings.tPictures != ThumbnailTitles::kWithTitles) {
        return out + "</td>\n";
    }
    if (settings.tCommPage == PictureText::kFilename) {
        return out + text_link(link, html_escape(name)) + "</td>\n";
    }
    if (settings.tCommPage == PictureText::kComment) {
        // Without a comment the cell stays open; the next cell closes it.
        return comment.empty() ? out : out + text_link(link, html_escape(comment)) + "</td>\n";
    }
    // The remaining setting shows both texts; with no comment it falls back to the name alone,
    // which avoids a trailing line break in the cell.
    if (comment.empty()) {
        return out + text_link(link, html_escape(name)) + "</td>\n";
    }
    return out + text_link(link, html_escape(name)) + "<br> " + html_escape(comment) + "</td>\n";
}

std::string album_cell(const GallerySettings &settings, const AlbumCell &cell) {
    const std::string link = url_encode(cell.folder + "/" + settings.tHtmlName);
    std::string out = "<td align=center valign=bottom>";
    // The cover is a path inside the album's folder, so the folder is put in front: "trip" and
    // "prev/a.jpg" give trip/prev/a.jpg. An album without a cover keeps its caption link.
    if (!cell.cover.empty()) {
        out += "<a href=\"" + link + "\"><img src=\"" + url_encode(cell.folder + "/" + cell.cover) +
               "\" alt=\"" + html_escape(cell.name) + "\" border=0></a><br>";
    }
    return out + "<a href=\"" + link + "\"><font face=\"Verdana,Arial\" size=2>" +
           html_escape(cell.name) + " (" + std::to_string(cell.pictures) + ")</font></a></td>\n";
}

// Expects the caller to have opened a table for the footer row, as both end pieces do.
std::string footer_and_close() {
    return std::string(
               "<tr>\n<td align=\"middle\"><font face=\"Verdana,Arial\" size=2><b>Site "
               "created by Tessarine</b></font></td>\n<td width=100 align=right><a "
               "href=\"") +
           TESSARINE_VALIDATOR_URL + "\"><img border=\"0\" src=\"" + TESSARINE_BADGE_URL +
           "\" alt=\"Valid HTML 4.01!\" height=\"31\" width=\"88\"></a></td>\n</tr>\n</table>" +
           "\n</div>\n</body>\n</html>\n";
}

// Used when more pictures follow, so the next page is linked without knowing the page count. From
// index 2, Prev is 0index.html and Next is 2index.html; page 0 has no Prev.
std::string page_break_end(const GallerySettings &settings, int index) {
    std::string out = "</tr>\n</table>\n<br>\n<table>\n";
    if (menu_on_bottom(settings.tPageMenu)) {
        if (index == 0) {
            out += "<tr>\n<td align=\"middle\"><a href=\"" + page_link(settings, 1) +
                   "\">Next</a></td>\n</tr>\n";
        } else {
            out += "<tr>\n<td align=\"left\"><a href=\"" + page_link(settings, index - 1) +
                   "\">Prev</a></td><td align=\"right\"><a href=\"" +
                   page_link(settings, index + 1) + "\">Next</a></td>\n</tr>\n";
        }
    }
    return out + footer_and_close();
}

std::string last_page_end(const GallerySettings &settings, int index) {
    std::string out = "</tr>\n</table>\n<br>\n<table>\n";
    // When page 0 is also the last page there is no other page to link to, so the bottom menu is
    // left out.
    if (index >= 1 && menu_on_bottom(settings.tPageMenu)) {
        out += "</tr>\n<tr>\n<td align=\"middle\"><a href=\"" + page_link(settings, index - 1) +
               "\">Prev</a></td>\n</tr>\n<tr>\n";
    }
    return out + footer_and_close();
}

// The settings and destination are kept by reference and must outlive the writer. Both counts are
// raised to at least 1, since count_picture compares for equality after incrementing and would
// never match 0. With 4 pictures per row and 3 rows, perPage_ is 12; it is computed from perRow_,
// so perRow_ must stay declared first.
IndexPageWriter::IndexPageWriter(const GallerySettings &settings, int pages, WriteGuard mayWrite,
                                 const OutputFolder &destination,
                                 std::function<void(const std::string &path)> onReplacedLink)
    : settings_(settings),
      classic_(settings),
      mayWrite_(std::move(mayWrite)),
      pages_(pages),
      perRow_(std::max(1, settings.picsColumns)),
      perPage_(perRow_ * std::max(1, settings.tColumnsOnPage)),
      destination_(destination),
      onReplacedLink_(std::move(onReplacedLink)) {}

bool IndexPageWriter::open_page(int index) {
    const std::string name = page_name(index, settings_.tHtmlName);
    const std::string path = AddPart(settings_.tDstName, name);
    // The guard is asked before anything is created; an empty guard lets every path through.
    if (mayWrite_ && !mayWrite_(path)) {
        failedPage_ = path;
        report_failure(path, "it would replace a source picture");
        return false;
    }
    // A name with a folder in it is reached inside the destination like
    // any output folder, without following a link and without making it.
    const OutputFolder *folder = &destination_;
    const size_t slash = name.rfind('/');
    pageName_ = slash == name.npos ? name : name.substr(slash + 1);
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // one.
    errno = 0;
    if (slash != name.npos) {
        std::string where;
        if (reach_folder(destination_, name.substr(0, slash), false, pageFolder_, where) !=
            ReachStatus::reached) {
            failedPage_ = path;
            report_failure(path, system_reason(errno));
            return false;
        }
        folder = &pageFolder_;
    }
    // A folder under the page's name would refuse the page only at its
    // end: it cannot be created, as the open of the page itself would say.
    if (is_folder_at(*folder, pageName_)) {
        // No open is attempted in this case, so the error is set by hand for the shared failure
        // branch below.
        errno = EISDIR;
        stream_ = nullptr;
    } else {
        stream_ = file_.create(*folder) ? file_.stream() : nullptr;
    }
    if (stream_ == nullptr) {
        failedPage_ = path;
        report_failure(path, system_reason(errno));
        // Comes after the report, because cleaning up could change the errno that the report
        // reads.
        file_.discard();
        return false;
    }
    openPage_ = path;
    index_ = index;
    // Must happen before the head is written: in an update the previous page's bytes are still
    // here and would start this page too.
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
    // Text is dropped when no page is open. A short write is only noted here, keeping the first
    // error; the caller learns of it when close_page runs.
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
        // The page differs from the one in place, so its buffered text is written in one go and
        // then takes the same path as a plain run's page.
        put(pageText_);
    }
    // Marks the page as closed whatever the outcome below, so a later finish does nothing.
    stream_ = nullptr;
    const bool cut = writeFailed_;
    // Reset for the next page, which would otherwise be discarded for this page's failure.
    writeFailed_ = false;
    if (cut) {
        file_.discard();
        failedPage_ = openPage_;
        report_failure(openPage_, system_reason(writeError_));
        return false;
    }
    errno = 0;
    const PublishStatus status = file_.publish(pageName_);
    if (status == PublishStatus::failed) {
        failedPage_ = openPage_;
        report_failure(openPage_, system_reason(errno));
        return false;
    }
    if (status == PublishStatus::replaced_link && onReplacedLink_) {
        onReplacedLink_(openPage_);
    }
    return true;
}

// Leaves the caption, thumbnail names and sizes of the cell empty or zero; the classic layout
// reads just the name and comment.
void IndexPageWriter::add_cell(const std::string &name, const std::string &comment) {
    IndexCell cell;
    cell.name = name;
    cell.comment = comment;
    add_cell(cell);
}

void IndexPageWriter::add_cell(const IndexCell &cell) {
    write(layout_->cell(cell));
}

// Does not touch the row or page counters, so album cells take up no place in the count of
// pictures.
void IndexPageWriter::add_album_cell(const AlbumCell &cell) {
    write(layout_->album(cell));
}

bool IndexPageWriter::count_picture(bool picturesRemain) {
    if (++column_ == perRow_) {
        write(layout_->row_break());
        column_ = 0;
    }
    // With 12 per page and 24 pictures, page 0 closes after the twelfth. After the last one
    // picturesRemain is false, so no empty third page is opened and finish ends page 1.
    if (++onPage_ == perPage_ && picturesRemain) {
        write(layout_->page_break_end(index_));
        // The next page is opened only if this one was written whole; index_ still holds the
        // closed page's number until open_page succeeds.
        return close_page() && open_page(index_ + 1);
    }
    return true;
}

bool IndexPageWriter::finish() {
    // Also true after an earlier call failed, so the result of finish alone does not show that the
    // whole run succeeded.
    if (stream_ == nullptr) {
        return true;
    }
    write(layout_->last_page_end(index_));
    return close_page();
}
