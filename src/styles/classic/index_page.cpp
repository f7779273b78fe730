// SPDX-License-Identifier: GPL-3.0-or-later
// Index pages: head, heading, menus, thumbnail cells, breaks and footer.
#include "styles/classic/index_page.h"

#include "styles/common/html_escape.h"
#include "styles/common/page_common.h"
#include "styles/common/page_names.h"
#include "styles/common/page_rules.h"

namespace {

// A link to index page `index`, as it goes into href.
std::string page_link(const GallerySettings &settings, int index) {
    // A page number goes in front of the whole of tHtmlName, so the name is built first and then
    // encoded in one piece.
    return url_encode(page_name(index, settings.tHtmlName));
}

// Opens the centring div that footer_and_close ends with its "</div>"; change one only together
// with the other. The title is numbered first and escaped afterwards, so the %d and %% marks are
// read from the raw setting.
std::string heading(const GallerySettings &settings, int pages, int index) {
    const std::string title = site_title_of_page(settings.tSiteTitle, pages, index);
    return "<div align=center>\n<h1><font face=\"Verdana,Arial\">" + html_escape(title) +
           "</font></h1>\n<BR>\n";
}

// Expects at least two pages, which index_page_head checks before the call: page 0 links to page 1
// without asking whether it exists. With three index.html pages, page 1 gets Prev to "index.html"
// and Next to "1index.html".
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

// Leaves a table and its first row open for the cells. page_break_end and last_page_end both start
// with the matching "</tr></table>", so the cells in between must not close the table themselves.
std::string index_page_head(const GallerySettings &settings, int pages, int index,
                            const std::string &upLink) {
    std::string out = page_document_head("Tessarine");
    out += put_colors(settings);
    out += heading(settings, pages, index);
    if (!upLink.empty()) {
        out += "<table><tr>\n<td align=\"middle\"><a href=\"" + url_encode(upLink) +
               "\">Up</a></td>\n</tr>\n</table>\n<BR>\n";
    }
    // The page count is tested here because top_menu has no case for a single page; without the
    // test, a lone page 0 would link to a page 1.
    if (menu_placement(settings.tPageMenu).top && pages > 1) {
        out += top_menu(settings, pages, index);
    }
    return out + "<table>\n<tr>\n";
}

// The picture links to its page, not to its file: the page has the picture's full output name plus
// ".html", so "a.jpg" in "pic" is linked as "pic/a.jpg.html".
std::string thumbnail_cell(const GallerySettings &settings, const std::string &name,
                           const std::string &comment) {
    // Kept without ".html", since both the image link below and text_link add it themselves.
    const std::string link = url_encode(settings.tPictureDir + "/" + name);
    const std::string thumbnail = settings.tPreviewDir + "/" + name;
    std::string out = "<td align=center valign=bottom><a href=\"" + link + ".html\"><img src=\"" +
                      url_encode(thumbnail) + "\" alt=\"" + html_escape(thumbnail) +
                      "\" border=0></a>";
    // Without titles the cell ends after the image, and tCommPage is not consulted at all.
    if (settings.tPictures != ThumbnailTitles::kWithTitles) {
        return out + "</td>\n";
    }
    const CaptionParts parts = caption_parts(settings.tCommPage, !comment.empty());
    // With both parts only the name is a link, and the comment follows as plain text. A comment on
    // its own becomes the link label instead.
    if (parts.name && parts.comment) {
        return out + text_link(link, html_escape(name)) + "<br> " + html_escape(comment) +
               "</td>\n";
    }
    if (parts.comment) {
        return out + text_link(link, html_escape(comment)) + "</td>\n";
    }
    // Nothing to show (a comment alone, of an entry without one): the cell
    // stays open, and the next cell closes it.
    return parts.name ? out + text_link(link, html_escape(name)) + "</td>\n" : out;
}

// The target is the album's tHtmlName without a number, which is what page_name gives for index 0.
// An album without a cover gets the text link alone.
std::string album_cell(const GallerySettings &settings, const AlbumCell &cell) {
    const std::string link = url_encode(cell.folder + "/" + settings.tHtmlName);
    std::string out = "<td align=center valign=bottom>";
    if (!cell.cover.empty()) {
        out += "<a href=\"" + link + "\"><img src=\"" + url_encode(cell.folder + "/" + cell.cover) +
               "\" alt=\"" + html_escape(cell.name) + "\" border=0></a><br>";
    }
    return out + "<a href=\"" + link + "\"><font face=\"Verdana,Arial\" size=2>" +
           html_escape(cell.name) + " (" + std::to_string(cell.pictures) + ")</font></a></td>\n";
}

// Begins with a table row, so the caller must have a table open. It then closes that table, the
// div from heading, the body and the document, and nothing may be written after it.
std::string footer_and_close() {
    return std::string(
               "<tr>\n<td align=\"middle\"><font face=\"Verdana,Arial\" size=2><b>Site "
               "created by Tessarine</b></font></td>\n<td width=100 align=right><a "
               "href=\"") +
           TESSARINE_VALIDATOR_URL + "\"><img border=\"0\" src=\"" + TESSARINE_BADGE_URL +
           "\" alt=\"Valid HTML 4.01!\" height=\"31\" width=\"88\"></a></td>\n</tr>\n</table>" +
           "\n</div>\n</body>\n</html>\n";
}

// A break means another page follows, so Next is written without knowing the number of pages. Page
// 0 has no page before it and gets Next alone. The second table opened here holds the menu row and
// the footer row, and footer_and_close ends it.
std::string page_break_end(const GallerySettings &settings, int index) {
    std::string out = "</tr>\n</table>\n<br>\n<table>\n";
    if (menu_placement(settings.tPageMenu).bottom) {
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

// Writes no Next, as no page follows. If the last page is page 0, it is the only one and gets no
// menu even when the bottom menu is on.
std::string last_page_end(const GallerySettings &settings, int index) {
    std::string out = "</tr>\n</table>\n<br>\n<table>\n";
    if (index >= 1 && menu_placement(settings.tPageMenu).bottom) {
        out += "</tr>\n<tr>\n<td align=\"middle\"><a href=\"" + page_link(settings, index - 1) +
               "\">Prev</a></td>\n</tr>\n<tr>\n";
    }
    return out + footer_and_close();
}
