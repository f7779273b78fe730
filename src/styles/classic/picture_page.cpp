// SPDX-License-Identifier: GPL-3.0-or-later
// Picture pages: the picture centred, navigation rows, name and comment.
#include "styles/classic/picture_page.h"

#include <algorithm>
#include <cerrno>

#include "file/path_join.h"
#include "file/report.h"
#include "styles/common/html_escape.h"
#include "styles/common/page_common.h"
#include "styles/common/page_names.h"
#include "styles/common/page_rules.h"
#include "styles/modern/modern_picture_page.h"

namespace {

// Makes one navigation cell out of a neighbour's picture name. The link has no folder, because the
// pages of neighbouring pictures lie in the same folder as this one. At either end of the gallery
// the name is missing and an empty cell takes its place, so that the other cells keep their
// columns.
std::string neighbour_cell(const std::optional<std::string> &name, const char *label) {
    if (!name.has_value()) {
        return "<td></td>\n";
    }
    return "<td align=center valign=middle > <a href=\"" + url_encode(*name) + ".html\" > " +
           label + " </a> ";
}

// Used for the top and the bottom row alike; the caller supplies the row tags. The main page lies
// at the destination, so its link climbs one "../" for each level of pictureDir: "a/b" gives
// "../../".
std::string navigation_cells(const PicturePageFields &fields) {
    std::string up;
    for (int level = back_link_depth(fields.pictureDir); level > 0; --level) {
        up += "../";
    }
    return neighbour_cell(fields.previous, "Previous") +
           "<td align=center valign=middle > <a href=\"" + up + url_encode(fields.mainPage) +
           "\" > Back to main </a> " + "<td></td>\n" + neighbour_cell(fields.next, "Next");
}

// `text` after one space and before `end`. Built by appending: GCC 12's
// -Wrestrict misreads the insert of a literal before a string (" " + name).
std::string spaced_line(const std::string &text, const char *end) {
    std::string line(1, ' ');
    line += text;
    line += end;
    return line;
}

// Name and comment are escaped here one by one, so that the <BR> between them stays markup.
// Returns an empty string when only the comment is wanted and there is none.
std::string text_under_picture(const PicturePageFields &fields) {
    const std::string name = html_escape(fields.name);
    const CaptionParts parts = caption_parts(fields.textMode, !fields.comment.empty());
    if (parts.name && parts.comment) {
        return spaced_line(name + " <BR> " + html_escape(fields.comment), " \n");
    }
    if (parts.comment) {
        return spaced_line(html_escape(fields.comment), "\n");
    }
    return parts.name ? spaced_line(name, " \n") : std::string();
}

}  // namespace

std::string picture_page_html(const PicturePageFields &fields, const GallerySettings &colors) {
    const MenuPlacement menu = menu_placement(fields.menuMode);
    // page_document_head inserts its title as it is, so the name has to be escaped before the
    // call.
    std::string out = page_document_head(html_escape(fields.name));
    out += put_colors(colors);
    out += "<table align=center valign=middle width=100%  height=100% >\n";
    if (menu.top) {
        out += "<tr>\n" + navigation_cells(fields) + "</tr>\n";
    }
    // The page is stored beside the picture, so the bare name is enough as the address. The value
    // has no quotes around it, which works because url_encode leaves no space, quote or ">" in it.
    out += "<tr> <td></td><td align=center valign=center>\n<img src=" + url_encode(fields.name) +
           " > </td><td></td> </tr>";
    out += "<tr> <td></td> <td align=center valign=middle >\n";
    out += text_under_picture(fields);
    // This row is opened whether or not there is a bottom menu, and the "</tr>" at the end closes
    // it. Without the menu it stays empty.
    out += "</td> <td></td> </tr><tr> ";
    if (menu.bottom) {
        out += navigation_cells(fields);
    }
    return out + "</tr>" + "</table> \n <br> \n" + "</body>\n</html>\n";
}
