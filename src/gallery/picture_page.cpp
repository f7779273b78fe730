// SPDX-License-Identifier: GPL-3.0-or-later
// Picture pages: the picture centred, navigation rows, name and comment.
#include "gallery/picture_page.h"

#include <algorithm>
#include <cerrno>

#include "file/path_join.h"
#include "file/report.h"
#include "gallery/html_escape.h"
#include "gallery/modern_picture_page.h"
#include "gallery/page_common.h"

// Builds the HTML page of one picture and puts it in place through a TemporaryOutput. gen asks the
// guard, then passes one file object through open_page and finish_page, in that order, because
// finish_page writes to the stream that open_page made ready. The text comes from
// picture_page_bytes; the classic layout is joined from table rows by the local helpers. Failures
// are reported under the path from picture_page_path.
int back_link_depth(const std::string &pictureDir) {
    if (pictureDir.empty()) {
        return 0;
    }
    return 1 + static_cast<int>(std::count(pictureDir.begin(), pictureDir.end(), '/'));
}

std::string picture_page_path(const std::string &destination, const std::string &pictureDir,
                              const std::string &name) {
    // The suffix follows the whole name, so "cat.jpg" gives "cat.jpg.html". The neighbour links
    // and the names given to keep_if_same and publish add the same suffix and must change together
    // with it.
    return AddPart(AddPart(destination, pictureDir), name) + ".html";
}

namespace {

std::string neighbour_cell(const std::optional<std::string> &name, const char *label) {
    if (!name.has_value()) {
        // The empty cell holds the column, so "Back to main" stays in place on the first and last
        // page.
        return "<td></td>\n";
    }
    // The link has no directory part: it leads to a page beside this one.
    return "<td align=center valign=middle > <a href=\"" + url_encode(*name) + ".html\" > " +
           label + " </a> ";
}

std::string navigation_cells(const PicturePageFields &fields) {
    std::string up;
    // Climbs from the page's directory to the destination, where the main page is looked up: "a/b"
    // has depth 2 and gives "../../".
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

std::string text_under_picture(const PicturePageFields &fields) {
    const std::string name = html_escape(fields.name);
    if (fields.textMode == PictureText::kFilename) {
        return spaced_line(name, " \n");
    }
    if (fields.textMode == PictureText::kComment) {
        // In this mode a picture without a comment gets no text at all; its name is not used
        // instead.
        return fields.comment.empty() ? std::string()
                                      : spaced_line(html_escape(fields.comment), "\n");
    }
    // The remaining mode shows name and comment; without a comment the name stands alone, with no
    // stray line break.
    if (fields.comment.empty()) {
        return spaced_line(name, " \n");
    }
    return spaced_line(name + " <BR> " + html_escape(fields.comment), " \n");
}

}  // namespace

std::string picture_page_html(const PicturePageFields &fields, const GallerySettings &colors) {
    // kBoth sets both flags; a mode that is none of the three leaves the page without navigation.
    const bool top = fields.menuMode == PageMenu::kOnTop || fields.menuMode == PageMenu::kBoth;
    const bool bottom =
        fields.menuMode == PageMenu::kOnBottom || fields.menuMode == PageMenu::kBoth;
    std::string out = page_document_head(html_escape(fields.name));
    out += put_colors(colors);
    out += "<table align=center valign=middle width=100%  height=100% >\n";
    if (top) {
        out += "<tr>\n" + navigation_cells(fields) + "</tr>\n";
    }
    out += "<tr> <td></td><td align=center valign=center>\n<img src=" + url_encode(fields.name) +
           " > </td><td></td> </tr>";
    out += "<tr> <td></td> <td align=center valign=middle >\n";
    out += text_under_picture(fields);
    // This row is opened in every mode and closed at the end, so it stays empty when there is no
    // bottom menu.
    out += "</td> <td></td> </tr><tr> ";
    if (bottom) {
        out += navigation_cells(fields);
    }
    return out + "</tr>" + "</table> \n <br> \n" + "</body>\n</html>\n";
}

bool open_page(const PicturePageFields &fields, const OutputFolder &folder, TemporaryOutput &file) {
    // Cleared first, so that a failure which sets no errno is not reported with the reason of an
    // earlier call.
    errno = 0;
    if (file.create_unnamed(folder) && file.stream() != nullptr) {
        return true;
    }
    report_failure(picture_page_path(fields.destination, fields.pictureDir, fields.name),
                   system_reason(errno));
    return false;
}

std::string picture_page_bytes(const PicturePageFields &fields, const GallerySettings &colors) {
    // Only the classic page uses the colors; the modern one is made from the fields alone.
    return fields.modern ? modern_picture_page_html(fields) : picture_page_html(fields, colors);
}

PublishStatus finish_page(const PicturePageFields &fields, const GallerySettings &colors,
                          TemporaryOutput &file) {
    const std::string path = picture_page_path(fields.destination, fields.pictureDir, fields.name);
    const std::string page = picture_page_bytes(fields, colors);
    // An update leaves a page whose bytes are the same as they stand, with
    // its time, so that a copy to a web server takes only what changed.
    if (colors.update && file.keep_if_same(fields.name + ".html", page)) {
        // Nothing was written, but the page is in place, so the caller gets the same status as for
        // a new one.
        return PublishStatus::published;
    }
    std::FILE *stream = file.stream();
    // A page cut short by a full disk is dropped: the same as a page that
    // could not be created, rather than a broken page that looks written.
    errno = 0;
    if (stream == nullptr || std::fwrite(page.data(), 1, page.size(), stream) != page.size()) {
        // The reason is read before discard, whose own system calls could overwrite errno.
        report_failure(path, system_reason(errno));
        file.discard();
        return PublishStatus::failed;
    }
    errno = 0;
    const PublishStatus status = file.publish(fields.name + ".html");
    // Any other status goes back to the caller without a report.
    if (status == PublishStatus::failed) {
        report_failure(path, system_reason(errno));
    }
    return status;
}

std::optional<PublishStatus> gen(const PicturePageFields &fields, const GallerySettings &colors,
                                 const OutputFolder &folder, const WriteGuard &mayWrite) {
    const std::string path = picture_page_path(fields.destination, fields.pictureDir, fields.name);
    // An empty guard, the default, allows every path. The question comes before the temporary file
    // is created, so a refusal leaves nothing to clean up, and nullopt keeps it apart from a
    // failure.
    if (mayWrite && !mayWrite(path)) {
        return std::nullopt;
    }
    TemporaryOutput file;
    if (!open_page(fields, folder, file)) {
        return PublishStatus::failed;
    }
    return finish_page(fields, colors, file);
}
