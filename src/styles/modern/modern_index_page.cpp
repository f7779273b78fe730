// SPDX-License-Identifier: GPL-3.0-or-later
// Modern index pages: head, heading, page links, thumbnail cells, footer.
#include "styles/modern/modern_index_page.h"

#include "styles/common/html_escape.h"
#include "styles/common/page_names.h"
#include "styles/common/page_rules.h"

namespace {

// An attribute ` name="value"` with `value` escaped.
std::string attribute(const char *name, const std::string &value) {
    // Escapes the value itself, so callers must pass raw text; text already escaped would have its
    // "&" escaped again.
    return std::string(" ") + name + "=\"" + html_escape_utf8(value) + "\"";
}

// The caption under a thumbnail by the text settings; empty for none.
std::string caption(const GallerySettings &settings, const IndexCell &cell) {
    // Returning an empty string here leaves the figure without a figcaption element.
    if (settings.tPictures != ThumbnailTitles::kWithTitles) {
        return "";
    }
    const std::string name =
        "<span class=\"name\">" + html_escape_utf8(cell.listedName) + "</span>";
    const std::string comment =
        cell.comment.empty()
            ? ""
            : "<span class=\"comment\">" + html_escape_utf8(cell.comment) + "</span>";
    const CaptionParts parts = caption_parts(settings.tCommPage, !cell.comment.empty());
    // Both spans are built beforehand, and the flags pick which are used. In comment-only mode, an
    // entry without a comment leaves `text` empty and gets no caption.
    const std::string text = (parts.name ? name : "") + (parts.comment ? comment : "");
    return text.empty() ? "" : "<figcaption>" + text + "</figcaption>";
}

}  // namespace

namespace {

// `name` in `folder`, as a link from the destination.
std::string link_into(const std::string &folder, const std::string &name) {
    const std::string path = link_folder(folder);
    // An empty path means the destination itself. The name then stands alone, since a leading "/"
    // would make the link start at the root of the site.
    return url_encode(path.empty() ? name : path + "/" + name);
}

}  // namespace

// `title` must already be escaped and `up` goes in as it is, while the shared file names are
// encoded here. `up` leads from the page's folder to the destination, where the shared files are
// looked for; index pages pass "". With `defer` the script runs only after the page has been
// parsed.
std::string modern_document_head(const std::string &title, const ModernSharedFiles &shared,
                                 const std::string &up) {
    return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title + "</title>\n<link rel=\"stylesheet\" href=\"" + up +
           url_encode(shared.stylesheet) + "\">\n<script src=\"" + up + url_encode(shared.script) +
           "\" defer></script>\n</head>\n";
}

// Gives nothing for a single page, so callers need to check only the menu placement and not the
// page count.
std::string modern_page_links(const GallerySettings &settings, int pages, int index) {
    if (pages <= 1) {
        return "";
    }
    // Built by appending: GCC 12's -Wrestrict misreads the insert of a
    // literal before a string.
    const auto href = [&](int page) {
        std::string quoted(1, '"');
        quoted += url_encode(page_name(page, settings.tHtmlName));
        quoted += '"';
        return quoted;
    };
    std::string out = "<nav class=\"pages\">\n";
    if (index > 0) {
        out += "<a href=" + href(index - 1) + " rel=\"prev\" data-key=\"ArrowLeft\">Prev</a>\n";
    }
    // Shown numbers start at 1 while indexes start at 0, and file names lag by one more: index 1
    // is labelled "2" and links to "0index.html". The current page is a span, not a link to
    // itself.
    for (int page = 0; page < pages; ++page) {
        const std::string number = std::to_string(page + 1);
        out += page == index ? "<span aria-current=\"page\">" + number + "</span>\n"
                             : "<a href=" + href(page) + ">" + number + "</a>\n";
    }
    if (index + 1 < pages) {
        out += "<a href=" + href(index + 1) + " rel=\"next\" data-key=\"ArrowRight\">Next</a>\n";
    }
    return out + "</nav>\n";
}

// Leaves the main element open for the cells; page_end closes it.
std::string ModernIndexLayout::head(int pages, int index, const std::string &upLink) const {
    const std::string title =
        html_escape_utf8(site_title_of_page(settings_.tSiteTitle, pages, index));
    // A page must have a title; without a site title it is the program's
    // name, and the page has no heading.
    const bool blank = title.find_first_not_of(" \t\n\r") == std::string::npos;
    std::string out = modern_document_head(blank ? "Tessarine" : title, shared_, "");
    out += "<body class=\"index\">\n";
    const std::string up = upLink.empty() ? ""
                                          : "<nav class=\"up\"><a href=\"" + url_encode(upLink) +
                                                "\" data-key=\"Escape\">Up</a></nav>\n";
    // The header element is written only when it has something in it, a heading or the link up.
    if (!blank || !up.empty()) {
        out += "<header>\n" + (blank ? "" : "<h1>" + title + "</h1>\n") + up + "</header>\n";
    }
    if (menu_placement(settings_.tPageMenu).top) {
        out += modern_page_links(settings_, pages, index);
    }
    return out + "<main class=\"thumbnails\">\n";
}

// The link goes to the picture's page, named after the output file plus ".html", while the image
// comes from the thumbnail folder under its own name.
std::string ModernIndexLayout::cell(const IndexCell &cell) const {
    const std::string &thumbnails = settings_.tPreviewDir;
    std::string out = "<figure>\n<a class=\"frame\" href=\"" +
                      link_into(settings_.tPictureDir, cell.name) + ".html\"><img src=\"" +
                      link_into(thumbnails, cell.thumbnailName) + "\"";
    // The 2x file is offered only when there is one; other browsers and screens keep using src.
    if (!cell.thumbnail2xName.empty()) {
        out += " srcset=\"" + link_into(thumbnails, cell.thumbnail2xName) + " 2x\"";
    }
    // With the size given, the browser can reserve the space before the lazily loaded image
    // arrives.
    out += " width=\"" + std::to_string(cell.thumbnailWidth) + "\" height=\"" +
           std::to_string(cell.thumbnailHeight) + "\"";
    // The alt text is the comment when there is one, otherwise the listed name, regardless of
    // which caption the settings choose.
    out += attribute("alt", cell.comment.empty() ? cell.listedName : cell.comment);
    out += " loading=\"lazy\"></a>\n" + caption(settings_, cell);
    return out + "\n</figure>\n";
}

// A card of the grid: the cover, or the name where there is none, and a
// caption of the name and the number of pictures, all linking to the
// album's first index page.
std::string ModernIndexLayout::album(const AlbumCell &cell) const {
    const std::string link = url_encode(cell.folder + "/" + settings_.tHtmlName);
    // Escaped once for use as text. The alt attribute below takes the raw cell.name instead,
    // because attribute() does its own escaping.
    const std::string name = html_escape_utf8(cell.name);
    std::string out = "<figure class=\"album\">\n<a class=\"frame\" href=\"" + link + "\">";
    // The name stands in for the missing image, so that the frame link still has something to show
    // and click.
    if (cell.cover.empty()) {
        out += name;
    } else {
        out += "<img src=\"" + url_encode(link_folder(cell.folder + "/" + cell.cover)) + "\"";
        if (!cell.cover2x.empty()) {
            out +=
                " srcset=\"" + url_encode(link_folder(cell.folder + "/" + cell.cover2x)) + " 2x\"";
        }
        out += " width=\"" + std::to_string(cell.coverWidth) + "\" height=\"" +
               std::to_string(cell.coverHeight) + "\"" + attribute("alt", cell.name) +
               " loading=\"lazy\">";
    }
    // Only exactly 1 takes the singular; an empty album reads "0 pictures".
    const std::string count =
        std::to_string(cell.pictures) + (cell.pictures == 1 ? " picture" : " pictures");
    return out + "</a>\n<figcaption><span class=\"name\">" + name +
           "</span><span class=\"comment\">" + count + "</span></figcaption>\n</figure>\n";
}

// Only the index is passed in, so the number of pages comes from pages_, whereas head gets it as
// an argument. The two must agree, or the top and bottom link rows of a page would differ.
std::string ModernIndexLayout::page_end(int index) const {
    std::string out = "</main>\n";
    if (menu_placement(settings_.tPageMenu).bottom) {
        out += modern_page_links(settings_, pages_, index);
    }
    return out + "<footer>Site created by Tessarine</footer>\n</body>\n</html>\n";
}
