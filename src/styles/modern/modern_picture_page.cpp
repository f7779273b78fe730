// SPDX-License-Identifier: GPL-3.0-or-later
// Modern picture pages: navigation, the fitted picture, caption, original.
#include "styles/modern/modern_picture_page.h"

#include <cstdio>

#include "styles/common/html_escape.h"
#include "styles/common/page_names.h"
#include "styles/common/page_rules.h"
#include "styles/modern/modern_index_page.h"

namespace {

// One neighbour link, or its label alone where there is no neighbour.
std::string neighbour_link(const std::optional<std::string> &name, const char *rel, const char *key,
                           const char *label) {
    // The bare label keeps its place in the navigation on the first and last pages. Otherwise
    // ".html" follows the whole output name, so "a.jpg" links to "a.jpg.html".
    if (!name) {
        return std::string("<span class=\"none\">") + label + "</span>\n";
    }
    return "<a href=\"" + url_encode(*name) + ".html\" rel=\"" + rel + "\" data-key=\"" + key +
           "\">" + label + "</a>\n";
}

std::string navigation(const PicturePageFields &fields) {
    // Only the index link needs the way up; neighbour pages are linked by bare name, as they lie
    // in the same folder as this one.
    const std::string up = way_up_from(fields.pictureDir);
    return "<nav class=\"neighbours\">\n" +
           neighbour_link(fields.previous, "prev", "ArrowLeft", "Previous") + "<a href=\"" + up +
           url_encode(fields.indexPage) + "\" data-key=\"Escape\">Index</a>\n" +
           neighbour_link(fields.next, "next", "ArrowRight", "Next") + "</nav>\n";
}

// The caption's text by the page's text mode; empty for none.
std::string caption_text(const PicturePageFields &fields) {
    // Both spans are built first, with their text escaped, and caption_parts() then picks which to
    // keep. When it picks neither, the empty result lets the page leave out the caption paragraph.
    const std::string name =
        "<span class=\"name\">" + html_escape_utf8(fields.listedName) + "</span>";
    const std::string comment =
        fields.comment.empty()
            ? ""
            : "<span class=\"comment\">" + html_escape_utf8(fields.comment) + "</span>";
    const CaptionParts parts = caption_parts(fields.textMode, !fields.comment.empty());
    return (parts.name ? name : "") + (parts.comment ? comment : "");
}

std::string pixel_size(PictureSize size) {
    return std::to_string(size.width) + " \u00d7 " + std::to_string(size.height);
}

// The picture as the page shows it: its web version when there is one.
std::string shown_picture(const PicturePageFields &fields) {
    // Both the record that the web version was written and a planned name for it are needed;
    // otherwise the page shows the picture file at its full size.
    const bool web =
        fields.shown.webVersion.has_value() && fields.extraNames.size() > kModernWebVersion;
    const PictureSize size = web ? *fields.shown.webVersion : fields.shown.full;
    const std::string &file = web ? fields.extraNames[kModernWebVersion] : fields.name;
    // The comment describes the picture better than a file name, so it is preferred as the
    // alternative text.
    const std::string &alt = fields.comment.empty() ? fields.listedName : fields.comment;
    return "<img src=\"" + url_encode(file) + "\" width=\"" + std::to_string(size.width) +
           "\" height=\"" + std::to_string(size.height) + "\" alt=\"" + html_escape_utf8(alt) +
           "\">\n";
}

// The facts line from the picture's EXIF block; empty without facts.
std::string facts_line(const PictureFacts &facts) {
    std::string line;
    for (const std::string *fact :
         {&facts.dateTaken, &facts.camera, &facts.lens, &facts.exposure}) {
        if (!fact->empty()) {
            // The separator goes in only once the line has text, so missing facts leave no stray
            // dots: with just a camera and an exposure the line reads "camera · exposure".
            line += (line.empty() ? "" : " \u00b7 ") + html_escape_utf8(*fact);
        }
    }
    return line.empty() ? "" : "<p class=\"facts\">" + line + "</p>\n";
}

// The link to the original file, when the page shows a smaller version.
std::string original_link(const PicturePageFields &fields) {
    const ShownOutputs &shown = fields.shown;
    // Without a web version the page already shows the file itself, so a link to it would add
    // nothing.
    if (!shown.webVersion) {
        return "";
    }
    return "<p class=\"original\"><a href=\"" + url_encode(fields.name) + "\">Original</a> " +
           pixel_size(shown.full) + ", " + readable_file_size(shown.fileBytes) + "</p>\n";
}

}  // namespace

// Units are decimal: 999 gives "999 bytes", 35,400 gives "35 kB" and 4,200,000 gives "4.2 MB". The
// buffer holds the longest byte count with room to spare, as only values below 1000 are printed in
// full.
std::string readable_file_size(uint64_t bytes) {
    char text[32];
    if (bytes < 1000) {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    } else if (bytes < 1000 * 1000) {
        std::snprintf(text, sizeof text, "%.0f kB", double(bytes) / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    }
    return text;
}

std::string modern_picture_page_html(const PicturePageFields &fields) {
    const MenuPlacement menu = menu_placement(fields.menuMode);
    // The title is escaped here because modern_document_head() expects it escaped already. The way
    // up leads from the picture folder back to the shared files.
    std::string out =
        modern_document_head(html_escape_utf8(fields.listedName),
                             modern_shared_files(fields.shared), way_up_from(fields.pictureDir));
    out += "<body class=\"picture\">\n";
    // The menu mode decides top and bottom separately, so the same navigation can appear twice,
    // once or not at all.
    if (menu.top) {
        out += navigation(fields);
    }
    out += "<main>\n<figure>\n" + shown_picture(fields);
    const std::string text = caption_text(fields);
    const std::string facts = facts_line(fields.shown.facts);
    const std::string original = original_link(fields);
    // All three parts are built beforehand so that an empty figcaption is never written.
    if (!text.empty() || !facts.empty() || !original.empty()) {
        out += "<figcaption>\n";
        if (!text.empty()) {
            out += "<p class=\"caption\">" + text + "</p>\n";
        }
        // These two bring their own paragraph tags or are empty, so they need no check, unlike the
        // caption text that is wrapped above.
        out += facts + original + "</figcaption>\n";
    }
    out += "</figure>\n</main>\n";
    if (menu.bottom) {
        out += navigation(fields);
    }
    return out + "</body>\n</html>\n";
}
