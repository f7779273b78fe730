// SPDX-License-Identifier: GPL-3.0-or-later
// Option table, parsing and help text of tessarine-cli.
#include "cli/cli_options.h"

#include "cli/cli_gallery.h"
#include "cli/cli_project.h"
#include "settings/color_convert.h"
#include "settings/gallery_settings.h"
#include "settings/number_text.h"
#include "settings/output_name_rules.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using Apply = std::function<bool(CliOptions &, const std::string &, std::string &)>;

// One option: its name, its argument ("" for a switch), its help line
// (its meaning, then its default in brackets where it has one; the help
// text lays both out in columns) and what it does.
struct OptionSpec {
    // Without the leading dashes: parse_arguments strips them before the lookup, and help_rows
    // puts them back.
    const char *name;
    // Also decides the parsing: a non-empty text makes the option take a value, and is what the
    // "needs" message names when that value is missing.
    const char *argument;
    // help_rows takes a closing bracketed part for the default, so a remark in brackets at the
    // very end of a meaning would land in the default column.
    const char *help;
    // Gets the options, the value ("" for a switch) and the error text. On a bad value it returns
    // false with the error phrased to follow the option's name, as in "--jobs expects ...". With
    // --project it runs twice for the same argument, so it must set values and not add to them.
    Apply apply;
};

// One word of a choice option and the setting's value it stands for.
template <typename Choice>
struct ChoiceWord {
    // Compared exactly, upper and lower case being different.
    std::string word;
    // May be any copyable type; --thumb-text uses an optional, to have a value for "none".
    Choice value;
};

// The entry of `words` that is `value`, or nullptr.
template <typename Choice>
const ChoiceWord<Choice> *find_word(const std::vector<ChoiceWord<Choice>> &words,
                                    const std::string &value) {
    // The result points into `words` and is good for as long as that vector is neither changed nor
    // destroyed.
    for (const ChoiceWord<Choice> &word : words) {
        if (word.word == value) {
            return &word;
        }
    }
    return nullptr;
}

// An option whose value is one of `words`; `set` gets the word's value.
// The command line's words are the one way to a choice here: there are no
// numbers for them.
template <typename Choice>
Apply choice(std::vector<ChoiceWord<Choice>> words, std::function<void(CliOptions &, Choice)> set) {
    // The function owns its word list, so the table row needs nothing to outlive it, and the
    // pointer found below stays valid for the whole call.
    return [words = std::move(words), set](CliOptions &o, const std::string &value,
                                           std::string &error) {
        const ChoiceWord<Choice> *found = find_word(words, value);
        if (found == nullptr) {
            // Lists the accepted words in table order. "--menu left" ends as "--menu expects
            // top|bottom|both, not 'left'".
            std::string list;
            for (const ChoiceWord<Choice> &word : words) {
                list += (list.empty() ? "" : "|") + word.word;
            }
            error = "expects " + list + ", not '" + value + "'";
            return false;
        }
        set(o, found->value);
        return true;
    };
}

// A size: 0 or less becomes 10, as in the window.
Apply size_field(int GallerySettings::*field) {
    // The field is a pointer to member, so one function in the static table serves whichever
    // CliOptions it is given. It refuses no value: what leading_number reads is corrected, and the
    // error text stays unused.
    return [field](CliOptions &o, const std::string &value, std::string &) {
        o.settings.*field = correct_size(leading_number(value));
        return true;
    };
}

// A count of columns or rows: below 1 becomes 1.
Apply count_field(int GallerySettings::*field) {
    // Like size_field it corrects a value and does not refuse it, but by the rule for counts.
    return [field](CliOptions &o, const std::string &value, std::string &) {
        o.settings.*field = correct_columns(leading_number(value));
        return true;
    };
}

// Takes the text as it stands, an empty one included. The three output names set this way are
// checked later, by check_output_names at the end of parse_cli_options, when a project's values
// are in place too.
Apply text_field(std::string GallerySettings::*field) {
    return [field](CliOptions &o, const std::string &value, std::string &) {
        o.settings.*field = value;
        return true;
    };
}

// A colour as RRGGBB (a leading "#" is allowed).
Apply color_field(ColorTriple GallerySettings::*field) {
    return [field](CliOptions &o, const std::string &value, std::string &error) {
        // One "#" is dropped, so "#c0dcc0" and "c0dcc0" mean the same. The error below still
        // quotes the value as it was typed.
        const std::string digits = !value.empty() && value[0] == '#' ? value.substr(1) : value;
        int parts[3] = {0, 0, 0};
        bool valid = digits.size() == 6;
        // Two digits make one part: i / 2 picks it, and the first digit is multiplied by 16 when
        // the second arrives. "c0dcc0" gives 12 * 16 + 0 = 192, then 13 * 16 + 12 = 220, then 192
        // again. The length is settled first, so the index stays inside the text, and a character
        // that is no hex digit ends the loop.
        for (size_t i = 0; valid && i < 6; ++i) {
            const int digit = hex_digit_value(digits[i]);
            valid = digit >= 0;
            parts[i / 2] = parts[i / 2] * 16 + digit;
        }
        if (!valid) {
            error = "expects a colour as RRGGBB, not '" + value + "'";
            return false;
        }
        // Reached with six good digits; a refused colour leaves the field as it was.
        o.settings.*field = ColorTriple{parts[0], parts[1], parts[2]};
        return true;
    };
}

// A whole number from `low` to `high`, into `field`; `what` names it in
// the error.
Apply ranged_field(int GallerySettings::*field, int low, int high, const char *what) {
    // Copies its captures, but `what` is copied as a pointer, so callers must pass text that lives
    // as long as the table, such as a string literal.
    return [=](CliOptions &o, const std::string &value, std::string &error) {
        // At most six digits, so std::stoi cannot overflow or throw. Signs, spaces and decimal
        // points are refused here; leading zeros pass, "007" being 7.
        const bool digits = !value.empty() && value.size() <= 6 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
        // -1 stands for text that is no number. It relies on `low` being 0 or more, so that the
        // range check refuses it with the same message.
        const int number = digits ? std::stoi(value) : -1;
        if (number < low || number > high) {
            error = "expects " + std::string(what) + " from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + value + "'";
            return false;
        }
        o.settings.*field = number;
        return true;
    };
}

// --quality N|auto.
bool apply_quality(CliOptions &o, const std::string &value, std::string &error) {
    // "auto" is kept as its own value and not turned into a number here, since the quality it
    // means depends on the page style, which a later option may still change.
    if (value == "auto") {
        o.settings.jpegQuality = kAutoJpegQuality;
        return true;
    }
    // Builds the range check for this one call and runs it at once, so that the numbers share
    // ranged_field's rules and wording.
    return ranged_field(&GallerySettings::jpegQuality, 1, 100, "a quality")(o, value, error);
}

// For switches. The value is ignored: parse_arguments passes an empty one and has already refused
// anything written after "=".
Apply flag(std::function<void(CliOptions &)> set) {
    return [set](CliOptions &o, const std::string &, std::string &) {
        set(o);
        return true;
    };
}

// The option table: one row per option, in the order --help lists them.
const std::vector<OptionSpec> &option_table() {
    // Built at the first call and kept until the program ends, so pointers from find_option stay
    // valid. Parsing goes by name and does not depend on the order of the rows, but names must be
    // unique, as the first match wins.
    static const std::vector<OptionSpec> table = {
        {"title", "TEXT", "site title (Tessarine Gallery)",
         text_field(&GallerySettings::tSiteTitle)},
        {"html-name", "NAME", "first index page (index.html)",
         text_field(&GallerySettings::tHtmlName)},
        {"picture-dir", "NAME", "picture directory (pic)",
         text_field(&GallerySettings::tPictureDir)},
        {"preview-dir", "NAME", "thumbnail directory (prev)",
         text_field(&GallerySettings::tPreviewDir)},
        {"columns", "N", "thumbnails per row (5)", count_field(&GallerySettings::picsColumns)},
        {"rows", "N", "rows per index page (5)", count_field(&GallerySettings::tColumnsOnPage)},
        {"menu", "top|bottom|both", "where the navigation goes (top)",
         choice<PageMenu>({{"top", PageMenu::kOnTop},
                           {"bottom", PageMenu::kOnBottom},
                           {"both", PageMenu::kBoth}},
                          [](CliOptions &o, PageMenu menu) { o.settings.tPageMenu = menu; })},
        {"thumb-text", "none|filename|comment|both", "text under thumbnails (none)",
         // "none": no text under the thumbnails at all.
         choice<std::optional<PictureText>>({{"none", std::nullopt},
                                             {"filename", PictureText::kFilename},
                                             {"comment", PictureText::kComment},
                                             {"both", PictureText::kFilenameAndComment}},
                                            [](CliOptions &o, std::optional<PictureText> text) {
                                                // "none" is about whether titles are shown, not
                                                // about which text they have, so tCommPage keeps
                                                // what it had, for instance from a project file.
                                                if (!text) {
                                                    o.settings.tPictures =
                                                        ThumbnailTitles::kOnlyPictures;
                                                    return;
                                                }
                                                // Both fields are needed: a text alone would not
                                                // show if a project had switched the titles off.
                                                o.settings.tPictures = ThumbnailTitles::kWithTitles;
                                                o.settings.tCommPage = *text;
                                            })},
        {"page-text", "filename|comment|both", "text on picture pages (filename)",
         choice<PictureText>(
             {{"filename", PictureText::kFilename},
              {"comment", PictureText::kComment},
              {"both", PictureText::kFilenameAndComment}},
             [](CliOptions &o, PictureText text) { o.settings.tCommSubpage = text; })},
        {"thumb-scale", "pixels|percent|width|height", "thumbnail size mode (pixels)",
         choice<ThumbnailScale>(
             {{"pixels", ThumbnailScale::kPixels},
              {"percent", ThumbnailScale::kPercent},
              {"width", ThumbnailScale::kSameWidth},
              {"height", ThumbnailScale::kSameHeight}},
             [](CliOptions &o, ThumbnailScale scale) { o.settings.tScaleprv = scale; })},
        {"thumb-width", "N", "thumbnail width (50)", size_field(&GallerySettings::tPreviewWidth)},
        {"thumb-height", "N", "thumbnail height (50)",
         size_field(&GallerySettings::tPreviewHeight)},
        {"copy", "", "copy pictures byte for byte (the default)",
         flag([](CliOptions &o) { o.settings.tJpeg = PictureFiles::kAsLoaded; })},
        {"reencode", "none|pixels|percent|width|height", "re-encode pictures as JPEG",
         choice<PictureScale>({{"none", PictureScale::kNone},
                               {"pixels", PictureScale::kPixels},
                               {"percent", PictureScale::kPercent},
                               {"width", PictureScale::kSameWidth},
                               {"height", PictureScale::kSameHeight}},
                              [](CliOptions &o, PictureScale scale) {
                                  // Naming a scale also switches re-encoding on. --copy sets tJpeg
                                  // back but leaves tScale alone, so of the two options the later
                                  // one on the command line decides.
                                  o.settings.tJpeg = PictureFiles::kReencoded;
                                  o.settings.tScale = scale;
                              })},
        {"fast-thumbnails", "",
         "copied JPEGs: thumbnails from a 1/2..1/8 decode, much faster, slightly different",
         flag([](CliOptions &o) { o.settings.fastThumbnails = true; })},
        {"width", "N", "re-encoded picture width (50)", size_field(&GallerySettings::tWidth)},
        {"height", "N", "re-encoded picture height (50)", size_field(&GallerySettings::tHeight)},
        {"filter", "box|bilinear|bicubic|catmul|lanczos|spline|blackman", "resize filter (box)",
         choice<ResizeFilter>(
             {{"box", ResizeFilter::kBox},
              {"bilinear", ResizeFilter::kBilinear},
              {"bicubic", ResizeFilter::kBicubic},
              {"catmul", ResizeFilter::kCatmul},
              {"lanczos", ResizeFilter::kLanczos},
              {"spline", ResizeFilter::kSpline},
              {"blackman", ResizeFilter::kBlackMan}},
             [](CliOptions &o, ResizeFilter filter) { o.settings.scaleMode = filter; })},
        {"style", "classic|modern", "page style (classic)",
         choice<PageStyle>({{"classic", PageStyle::kClassic}, {"modern", PageStyle::kModern}},
                           [](CliOptions &o, PageStyle style) { o.settings.pageStyle = style; })},
        {"modern-thumb", "N", "modern style: thumbnails fit in N x N pixels (240)",
         ranged_field(&GallerySettings::modernThumbnailBox, kMinModernBox, kMaxModernBox,
                      "a size")},
        {"modern-picture", "N", "modern style: web versions fit in N x N pixels (2048)",
         ranged_field(&GallerySettings::modernPictureBox, kMinModernBox, kMaxModernBox, "a size")},
        {"quality", "N|auto", "JPEG quality 1-100; auto: 100 classic, 85 modern (auto)",
         apply_quality},
        {"recursive", "", "each sub-folder of SOURCE an album of its own",
         flag([](CliOptions &o) { o.settings.includeSubfolders = true; })},
        {"follow-links", "", "with --recursive: follow folder links out of SOURCE too",
         flag([](CliOptions &o) { o.settings.followLinks = true; })},
        {"sort", "name|date|date-desc", "picture order; date: taken, else modified (name)",
         choice<PictureOrder>(
             {{"name", PictureOrder::kName},
              {"date", PictureOrder::kDate},
              {"date-desc", PictureOrder::kDateNewest}},
             [](CliOptions &o, PictureOrder order) { o.settings.pictureOrder = order; })},
        {"background", "RRGGBB", "page background (0083c1)", color_field(&GallerySettings::col1)},
        {"text-color", "RRGGBB", "text colour (ffffff)", color_field(&GallerySettings::col4)},
        {"link-color", "RRGGBB", "link colour (c0dcc0)", color_field(&GallerySettings::col2)},
        {"vlink-color", "RRGGBB", "visited link colour (a6caf0)",
         color_field(&GallerySettings::col3)},
        // Options that read other picture sources or settings files go here.
        {"project", "FILE", "start from a project file's settings and selection",
         [](CliOptions &o, const std::string &value, std::string &) {
             // Just notes the path. parse_cli_options loads the file between its two passes, so
             // that the project does not overwrite options standing before this one.
             o.projectPath = value;
             return true;
         }},
        {"gallery", "FILE", "pictures from a ShowGirls gallery file, not SOURCE",
         [](CliOptions &o, const std::string &value, std::string &) {
             // The file is opened later, by resolve_gallery_album, once --album is known as well,
             // whichever of the two came first.
             o.galleryPath = value;
             return true;
         }},
        {"album", "N", "with --gallery: only the N-th album; 0 all (0)",
         [](CliOptions &o, const std::string &value, std::string &error) {
             // Nine digits at most keep the number below 1,000,000,000, which fits an int, so
             // std::stoi cannot throw. A sign is refused along with the other characters that are
             // no digits.
             if (value.empty() || value.size() > 9 ||
                 value.find_first_not_of("0123456789") != std::string::npos) {
                 error = "expects an album number, 0 or more, not '" + value + "'";
                 return false;
             }
             o.albumPos = std::stoi(value);
             // Tells "--album 0" from no --album at all; both leave the position at 0, but the
             // first without --gallery is an error.
             o.albumGiven = true;
             return true;
         }},
        {"list-albums", "FILE", "print the album list of a gallery file and exit",
         [](CliOptions &o, const std::string &value, std::string &) {
             // A path here makes parse_cli_options return after its first pass, so SOURCE and
             // DESTINATION may be left out.
             o.listAlbumsPath = value;
             return true;
         }},
        {"update", "", "make only changed pictures, remove what an earlier run left",
         flag([](CliOptions &o) { o.settings.update = true; })},
        {"jobs", "N", "threads making the pictures (all cores)",
         [](CliOptions &o, const std::string &value, std::string &error) {
             // The order of the tests matters: std::stoi runs on nothing but one to four digits.
             // That makes 9999 the largest count accepted, and "0" fails the last test.
             if (value.empty() || value.size() > 4 ||
                 value.find_first_not_of("0123456789") != std::string::npos ||
                 std::stoi(value) < 1) {
                 error = "expects a number of threads, 1 or more, not '" + value + "'";
                 return false;
             }
             o.jobs = std::stoi(value);
             return true;
         }},
        {"max-megapixels", "N", "larger pictures are skipped, 0: no cap (250)",
         [](CliOptions &o, const std::string &value, std::string &error) {
             // Unlike --jobs and --memory, 0 is accepted, as it means no cap.
             if (value.empty() || value.size() > 6 ||
                 value.find_first_not_of("0123456789") != std::string::npos) {
                 error = "expects a number of megapixels, 0 or more, not '" + value + "'";
                 return false;
             }
             o.maxMegapixels = std::stoull(value);
             return true;
         }},
        {"memory", "MB", "memory of the pictures in hand  (RAM/4, max 2048)",
         [](CliOptions &o, const std::string &value, std::string &error) {
             // As for --jobs, the number is read after the text is known to be digits. 999999999
             // is the largest value, which leaves ample room in 64 bits for the shift below.
             if (value.empty() || value.size() > 9 ||
                 value.find_first_not_of("0123456789") != std::string::npos ||
                 std::stoull(value) < 1) {
                 error = "expects megabytes, 1 or more, not '" + value + "'";
                 return false;
             }
             // Megabytes to bytes: 64 becomes 64 * 1048576 = 67108864.
             o.memoryBudget = std::stoull(value) << 20;
             return true;
         }},
        {"quiet", "", "no progress bar and no closing line",
         flag([](CliOptions &o) { o.quiet = true; })},
        {"verbose", "", "name each skipped file with why",
         flag([](CliOptions &o) { o.verbose = true; })},
        {"help", "", "show this help and exit", flag([](CliOptions &o) { o.help = true; })},
        {"version", "", "show the version and exit", flag([](CliOptions &o) { o.version = true; })},
    };
    return table;
}

// Matches the whole name, so a shortened one such as "col" is unknown. The empty name, as from
// "--=x", finds nothing either.
const OptionSpec *find_option(const std::string &name) {
    for (const OptionSpec &option : option_table()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// SOURCE and DESTINATION, the positional arguments.
bool check_positionals(const std::vector<std::string> &positionals, CliOptions &options,
                       std::string &error) {
    // Checked here and not in the --album row, because --gallery may follow --album on the command
    // line.
    if (options.albumGiven && options.galleryPath.empty()) {
        error = "--album needs --gallery";
        return false;
    }
    // Comes before the gallery case, so a project's destination also serves a run with --gallery.
    // As soon as one positional argument is given, the counts below apply in full: without a
    // gallery file, SOURCE and DESTINATION must both be there.
    if (positionals.empty() && options.projectSelection) {
        return true;  // the project's source and destination
    }
    if (!options.galleryPath.empty()) {
        // The gallery file is the source: DESTINATION alone.
        if (positionals.size() != 1) {
            // Either too few or too many: with two arguments the second, at index 1, is the first
            // one in excess.
            error = positionals.empty() ? "missing DESTINATION"
                                        : "unexpected argument '" + positionals[1] + "'";
            return false;
        }
        options.settings.tDstName = positionals[0];
        return true;
    }
    if (positionals.size() < 2) {
        // With a single argument it is taken for SOURCE, so DESTINATION is the one reported
        // missing.
        error = positionals.empty() ? "missing SOURCE and DESTINATION" : "missing DESTINATION";
        return false;
    }
    if (positionals.size() > 2) {
        error = "unexpected argument '" + positionals[2] + "'";
        return false;
    }
    options.settings.tSrcName = positionals[0];
    options.settings.tDstName = positionals[1];
    return true;
}

// The option that sets an output name.
std::string name_option(OutputNameField field) {
    // Without a default case a compiler can warn when a new field has no option here. The return
    // after the switch serves values outside the enumerators.
    switch (field) {
        case OutputNameField::kHtmlName:
            return "--html-name";
        case OutputNameField::kPictureDir:
            return "--picture-dir";
        case OutputNameField::kPreviewDir:
            return "--preview-dir";
    }
    return "";
}

// The columns of the option list: the option from column 2, its meaning
// from kMeaningColumn, its default from kDefaultColumn, all within
// kLineWidth. A meaning too long for its room wraps at spaces.
constexpr size_t kMeaningColumn = 27;
// With a default to show, a meaning has 59 - 1 - 27 = 31 characters, the one taken off being a
// blank between the two columns.
constexpr size_t kDefaultColumn = 59;
// Without a default the meaning may run to here and has 79 - 27 = 52 characters.
constexpr size_t kLineWidth = 79;

// `text` broken at spaces into lines of at most `width` characters (a
// word longer than that keeps a line of its own).
std::vector<std::string> wrapped(const std::string &text, size_t width) {
    // Starts with one empty line, so the result has at least one entry even for an empty text. The
    // loop and help_rows both count on lines.back().
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // The 1 is the space that would join the word to the line: at width 31, a line of 25 takes
        // a word of 5 but not one of 6. An empty line accepts a word of any length, so that an
        // overlong one does not leave a blank line before it.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) {
            lines.back() += ' ';
        }
        lines.back() += word;
        // Steps over the space. After the last word this is one past the end of the text, which
        // ends the loop.
        start = end + 1;
    }
    return lines;
}

// The help lines of one option, laid out in the columns above.
std::string help_rows(const OptionSpec &option) {
    std::string meaning = option.help;
    std::string fallback;
    // The last " (" counts, so earlier brackets in a meaning stay part of it.
    const size_t open = meaning.rfind(" (");
    // Without a closing bracket at the very end there is no default, and the meaning keeps its
    // text whole.
    if (!meaning.empty() && meaning.back() == ')' && open != std::string::npos) {
        // Must precede the resize, which cuts this part away. The + 1 leaves out the space and
        // keeps the bracket: "thumbnails per row (5)" splits into "thumbnails per row" and "(5)".
        fallback = meaning.substr(open + 1);
        meaning.resize(open);
    }
    // The cut removes a single space, so the two before "(RAM/4, max 2048)" in the --memory row
    // would leave one behind.
    while (!meaning.empty() && meaning.back() == ' ') {
        meaning.pop_back();  // padding is the layout's business
    }
    std::string head(2, ' ');
    head += "--";
    head += option.name;
    if (option.argument[0] != '\0') {
        head += ' ';
        head += option.argument;
    }
    // The width for wrapping, counted from the meaning column.
    const size_t room = (fallback.empty() ? kLineWidth : kDefaultColumn - 1) - kMeaningColumn;
    std::vector<std::string> lines = wrapped(meaning, room);
    std::string rows;
    // An option needs at least one blank before its meaning. Up to 26 characters it shares the
    // first line, as "  --thumb-width N" with 17 does; a longer one, such as --thumb-text with its
    // words, gets a line of its own and the meaning starts below it.
    if (head.size() + 1 > kMeaningColumn) {
        rows = head + "\n";
        head.clear();
    }
    for (std::string &line : lines) {
        // In the first round this pads the option's text to the meaning column. The clear below
        // empties it, so later rounds, and the first one after an option on its own line, put in
        // 27 blanks.
        head.resize(kMeaningColumn, ' ');
        line.insert(line.begin(), head.begin(), head.end());
        head.clear();
    }
    if (!fallback.empty()) {
        // The default goes on the last line of the meaning. The resize pads as long as no word is
        // longer than the room, since such a line ends at column 58 at the latest; a longer word
        // would be cut here.
        lines.back().resize(kDefaultColumn, ' ');
        lines.back() += fallback;
    }
    for (const std::string &line : lines) {
        rows += line;
        rows += '\n';
    }
    return rows;
}

}  // namespace

namespace {

// Applies every option of `arguments` to `options` and collects the
// positional arguments.
CliParseResult parse_arguments(const std::vector<std::string> &arguments, CliOptions &options,
                               std::vector<std::string> &positionals) {
    CliParseResult result;
    // Set by a bare "--", after which arguments starting with dashes are taken as names of files
    // and folders.
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Goes from left to right, so a later option overrides an earlier one that sets the same
        // field. Options and positional arguments may be mixed.
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            // A single dash with something after it is refused and not taken for a folder. "-"
            // alone and an empty argument count as positional.
            if (!argument.empty() && argument[0] == '-' && argument.size() > 1 && !optionsEnded) {
                return {false, "unknown option '" + argument + "'"};
            }
            positionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Splits at the first "=", so a value may contain more of them: "--title=a=b" sets the
        // title "a=b".
        const size_t equals = argument.find('=');
        // Counts from after the dashes: in "--title=x" the "=" is at 7, and 7 - 2 = 5 letters make
        // the name.
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionSpec *option = find_option(name);
        if (option == nullptr) {
            return {false, "unknown option '--" + name + "'"};
        }
        const bool takesValue = option->argument[0] != '\0';
        std::string value;
        if (equals != std::string::npos) {
            // A switch refuses even an empty value, as in "--quiet=".
            if (!takesValue) {
                return {false, "--" + name + " takes no value"};
            }
            // May be empty: "--title=" passes an empty text, which the option itself accepts or
            // refuses.
            value = argument.substr(equals + 1);
        } else if (takesValue) {
            if (i + 1 >= arguments.size()) {
                return {false, "--" + name + " needs " + option->argument};
            }
            // Takes the next argument whatever it looks like, so "--title --quiet" sets the title
            // to "--quiet". Moving `i` on keeps it from being read again as an argument of its
            // own.
            value = arguments[++i];
        }
        std::string error;
        // Stops at the first bad value. Options applied before it stay set in `options`, so a
        // caller must look at the result before using them.
        if (!option->apply(options, value, error)) {
            return {false, "--" + name + " " + error};
        }
    }
    return result;
}

}  // namespace

// Parses in one pass, or in two around the loading of a project, then runs the checks that need
// all values together: positional arguments, gallery and album, output names. `options` comes in
// with the defaults and goes out with the settled values.
CliParseResult parse_cli_options(const std::vector<std::string> &arguments, CliOptions &options) {
    std::vector<std::string> positionals;
    // The first pass works on a copy, as its main task is to find --project. `options` must still
    // hold its starting values when the project is loaded into it.
    CliOptions first = options;
    CliParseResult result = parse_arguments(arguments, first, positionals);
    // Help, version and the album list need no SOURCE or DESTINATION, so they leave before those
    // are checked. They do not hide an error, though: an unknown option before or after --help
    // still fails.
    if (!result.ok || first.help || first.version || !first.listAlbumsPath.empty()) {
        options = std::move(first);
        return result;
    }
    if (first.projectPath.empty()) {
        options = std::move(first);
    } else {
        // The project gives the starting values; a second pass over the
        // same arguments lets every option override them wherever it stands.
        std::string error;
        // From here `first` is used no more; the second pass sets its values again on top of the
        // project's.
        if (!load_project_options(first.projectPath, options, error)) {
            return {false, "--project " + error};
        }
        // Both passes collect the positional arguments; without this, SOURCE and DESTINATION would
        // be there twice and be refused as four arguments.
        positionals.clear();
        // With "--columns 3 --project FILE" and 7 columns in the file, the loading sets 7 and this
        // pass puts 3 back.
        result = parse_arguments(arguments, options, positionals);
    }
    std::string error;
    // Has to follow the loading of a project, because projectSelection decides whether SOURCE and
    // DESTINATION may be missing.
    if (!check_positionals(positionals, options, error)) {
        return {false, error};
    }
    // Reads the gallery file, so it waits until the arguments are known to be complete. It also
    // fills in the album's name, which gallery_file_source passes on.
    if (!options.galleryPath.empty() && !resolve_gallery_album(options, error)) {
        return {false, error};
    }
    // Comes last and looks at the settled names, whether from the defaults, a project or the
    // command line. The message names the option that would change the refused one, even when the
    // name came from a project.
    if (const auto refusal = check_output_names(options.settings)) {
        return {false,
                name_option(refusal->field) + " \"" + refusal->value + "\" " + refusal->reason};
    }
    return result;
}

// The introduction is fixed text, while the list comes from option_table, so a new row there shows
// up in the help by itself. A change in how sources or output names work has to be made in the
// introduction by hand.
std::string cli_help_text() {
    std::string text =
        "Usage: tessarine-cli [options] SOURCE DESTINATION\n"
        "       tessarine-cli --project FILE [options] [SOURCE DESTINATION]\n"
        "       tessarine-cli --gallery FILE [--album N] [options] DESTINATION\n"
        "       tessarine-cli --list-albums FILE\n"
        "Writes an HTML picture gallery of every file in SOURCE into DESTINATION\n"
        "(created when missing): index pages, picture pages, thumbnails and pictures.\n"
        "--project starts from the settings of a project file saved by the window,\n"
        "with its source and destination and only its selected files (by their\n"
        "position in the listing); every other option overrides the project.\n"
        "--gallery takes the pictures of a ShowGirls gallery database file instead:\n"
        "its photos (named by their NAME, read from their LOCATION) and the files of\n"
        "its directory albums; --album N takes only the N-th album as --list-albums\n"
        "numbers them (\"All\" is 0).\n"
        "--html-name is one file name; --picture-dir and --preview-dir are two\n"
        "different folders inside DESTINATION (relative, without \"..\"). A picture\n"
        "whose files would take a name already taken in the run gets the next free\n"
        "numbered name (x_2.jpg).\n"
        "Files that are not pictures are skipped. Exit status: 0 written, 1 the\n"
        "generation failed (the reason is printed), 2 usage error.\n\nOptions:\n";
    for (const OptionSpec &option : option_table()) {
        text += help_rows(option);
    }
    return text;
}
