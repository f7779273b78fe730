// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing the command line of tessarine-cli into gallery settings.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"

namespace {

// Calls the command line parser directly, without starting the program, and checks the settings or
// the error text it gives back. parse_ok puts the two operands after the options under test,
// expects success and hands over the filled options, even after a failed expectation, so that the
// caller's checks still run. Command lines that must fail go to parse_cli_options itself. For
// options that take one of a fixed set of words, expect_words checks from one table the value of
// each word and the message for words that are refused.
CliOptions parse_ok(std::vector<std::string> arguments) {
    arguments.push_back("SRC");
    arguments.push_back("DST");
    CliOptions options;
    const CliParseResult result = parse_cli_options(arguments, options);
    EXPECT_TRUE(result.ok) << result.error;
    return options;
}

}  // namespace

TEST(CliOptions, DefaultsAreTheBuiltInSettings) {
    const CliOptions options = parse_ok({});
    // The title is compared with a freshly made GallerySettings, so a new default title needs no
    // change here. The values written out below are pinned on purpose: changing one of those
    // defaults fails the test.
    const GallerySettings defaults;
    EXPECT_EQ(options.settings.tSrcName, "SRC");
    EXPECT_EQ(options.settings.tDstName, "DST");
    EXPECT_EQ(options.settings.tSiteTitle, defaults.tSiteTitle);
    EXPECT_EQ(options.settings.tJpeg, PictureFiles::kAsLoaded);
    EXPECT_EQ(options.settings.picsColumns, 5);
    EXPECT_FALSE(options.quiet);
}

TEST(CliOptions, EachOptionSetsItsField) {
    // Both ways of giving a value are used: as the next argument, and joined with "=" as in
    // --html-name=start.html.
    const CliOptions o = parse_ok({"--title",
                                   "Trip %d",
                                   "--html-name=start.html",
                                   "--picture-dir",
                                   "pics/2004",
                                   "--preview-dir",
                                   "thumbs",
                                   "--columns",
                                   "3",
                                   "--rows",
                                   "4",
                                   "--menu",
                                   "both",
                                   "--page-text",
                                   "comment",
                                   "--thumb-scale",
                                   "height",
                                   "--thumb-width",
                                   "70",
                                   "--thumb-height",
                                   "80",
                                   "--filter",
                                   "blackman",
                                   "--background",
                                   "0a00FF",
                                   "--text-color",
                                   "#102030",
                                   "--link-color",
                                   "000000",
                                   "--vlink-color",
                                   "ffffff",
                                   "--quiet"});
    const GallerySettings &s = o.settings;
    // The percent sign must come through as plain text and not be taken as a format.
    EXPECT_EQ(s.tSiteTitle, "Trip %d");
    EXPECT_EQ(s.tHtmlName, "start.html");
    EXPECT_EQ(s.tPictureDir, "pics/2004");
    EXPECT_EQ(s.tPreviewDir, "thumbs");
    EXPECT_EQ(s.picsColumns, 3);
    // In spite of its name, tColumnsOnPage holds the number of rows; the columns are in
    // picsColumns.
    EXPECT_EQ(s.tColumnsOnPage, 4);
    EXPECT_EQ(s.tPageMenu, PageMenu::kBoth);
    // --page-text sets tCommSubpage, while tCommPage belongs to --thumb-text.
    EXPECT_EQ(s.tCommSubpage, PictureText::kComment);
    EXPECT_EQ(s.tScaleprv, ThumbnailScale::kSameHeight);
    EXPECT_EQ(s.tPreviewWidth, 70);
    EXPECT_EQ(s.tPreviewHeight, 80);
    EXPECT_EQ(s.scaleMode, ResizeFilter::kBlackMan);
    // "0a00FF" is read as 0a = 10, 00 = 0, FF = 255: small and capital digits may be mixed, and
    // the "#" may be left out.
    EXPECT_EQ(s.col1.red, 10);
    EXPECT_EQ(s.col1.green, 0);
    EXPECT_EQ(s.col1.blue, 255);
    // The numbers of the colours do not follow the order of the options: col1 is the background,
    // col4 the text, col2 the links and col3 the visited links. This colour was given with a
    // leading "#".
    EXPECT_EQ(s.col4.red, 0x10);
    EXPECT_EQ(s.col4.blue, 0x30);
    EXPECT_EQ(s.col2.green, 0);
    EXPECT_EQ(s.col3.green, 255);
    EXPECT_TRUE(o.quiet);
}

TEST(CliOptions, ThumbTextAndReencodeMapToTheirCycles) {
    // One word sets two fields: tPictures says whether there are titles, tCommPage what they hold.
    // With "none" the second is expected to be the file name.
    const struct {
        const char *word;
        ThumbnailTitles pictures;
        PictureText commPage;
    } texts[] = {
        {"none", ThumbnailTitles::kOnlyPictures, PictureText::kFilename},
        {"filename", ThumbnailTitles::kWithTitles, PictureText::kFilename},
        {"comment", ThumbnailTitles::kWithTitles, PictureText::kComment},
        {"both", ThumbnailTitles::kWithTitles, PictureText::kFilenameAndComment},
    };
    for (const auto &t : texts) {
        const CliOptions o = parse_ok({"--thumb-text", t.word});
        EXPECT_EQ(o.settings.tPictures, t.pictures) << t.word;
        EXPECT_EQ(o.settings.tCommPage, t.commPage) << t.word;
    }
    const char *modes[] = {"none", "pixels", "percent", "width", "height"};
    // The place of a word in this list is the number expected for its setting, so the order must
    // follow the numbering of PictureScale.
    for (int i = 0; i < 5; ++i) {
        const CliOptions o = parse_ok({"--reencode", modes[i], "--width", "1024"});
        EXPECT_EQ(o.settings.tJpeg, PictureFiles::kReencoded) << modes[i];
        EXPECT_EQ(choice_number(o.settings.tScale), i) << modes[i];
        // The width is stored whichever mode was chosen, even with "none".
        EXPECT_EQ(o.settings.tWidth, 1024);
    }
    // The later option wins: --copy takes back the --reencode before it.
    EXPECT_EQ(parse_ok({"--reencode", "pixels", "--copy"}).settings.tJpeg, PictureFiles::kAsLoaded);
}

TEST(CliOptions, NumbersAreCorrectedAsTheWindowDoes) {
    // Sizes and counts differ in what replaces a number below 1 or a text without one: 10 for a
    // size, 1 for a count. The 10 is no lower limit, as " 007px" gives a size of 7: the blank and
    // the zeros are passed over and reading stops at "p". A number too large for int becomes
    // INT_MAX.
    const struct {
        const char *text;
        int size, count;
    } cases[] = {
        {"0", 10, 1},    {"-5", 10, 1},    {"abc", 10, 1},
        {"", 10, 1},     {" 007px", 7, 7}, {"99999999999", INT_MAX, INT_MAX},
        {"+12", 12, 12},
    };
    for (const auto &c : cases) {
        // The same text goes to two sizes and two counts, so one parse checks both kinds of
        // correction.
        const CliOptions o = parse_ok(
            {"--thumb-width", c.text, "--height", c.text, "--columns", c.text, "--rows", c.text});
        // The quotes make an empty text or a leading blank visible in the failure message.
        EXPECT_EQ(o.settings.tPreviewWidth, c.size) << "'" << c.text << "'";
        EXPECT_EQ(o.settings.tHeight, c.size) << "'" << c.text << "'";
        EXPECT_EQ(o.settings.picsColumns, c.count) << "'" << c.text << "'";
        EXPECT_EQ(o.settings.tColumnsOnPage, c.count) << "'" << c.text << "'";
    }
    // A number far below the range of int must end at the lowest count, 1, and not wrap round to
    // some positive number.
    const CliOptions huge = parse_ok({"--columns", "-99999999999", "--width", "99999999999"});
    EXPECT_EQ(huge.settings.picsColumns, 1);
    EXPECT_EQ(huge.settings.tWidth, INT_MAX);
}

TEST(CliOptions, UsageErrorsGiveAOneLineReason) {
    // Each line holds one mistake: missing or surplus operands, unknown options, an option without
    // its value, a word or colour that does not fit, a value for an option that takes none.
    // "12345" is one digit short and "12345g" has the right length but a wrong digit.
    // --max-megapixels is strict where the sizes are corrected: a sign, a fraction, an empty text
    // or too large a number is refused.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"SRC"},
        {"SRC", "DST", "EXTRA"},
        {"--unknown", "SRC", "DST"},
        {"-x", "SRC", "DST"},
        {"SRC", "DST", "--title"},
        {"--menu", "middle", "SRC", "DST"},
        {"--filter", "Box", "SRC", "DST"},
        {"--background", "12345", "SRC", "DST"},
        {"--background", "12345g", "SRC", "DST"},
        {"--quiet=yes", "SRC", "DST"},
        {"--max-megapixels", "-1", "SRC", "DST"},
        {"--max-megapixels", "12.5", "SRC", "DST"},
        {"--max-megapixels", "", "SRC", "DST"},
        {"--max-megapixels", "99999999", "SRC", "DST"},
    };
    for (const auto &arguments : cases) {
        // New options for each case, so nothing set by one command line reaches the next.
        CliOptions options;
        const CliParseResult result = parse_cli_options(arguments, options);
        // The first case has no arguments at all, so arguments[0] must not be touched there.
        EXPECT_FALSE(result.ok) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_FALSE(result.error.empty());
        // The program prints this reason as one line on standard error, so it must hold no newline
        // of its own.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CliOptions, MaxMegapixelsIsTheDecodeCapInWholeMegapixels) {
    // The product must meet the constant exactly, so kDefaultMaxPixels has to be a whole number of
    // megapixels.
    EXPECT_EQ(parse_ok({}).maxMegapixels * 1'000'000, kDefaultMaxPixels);
    EXPECT_EQ(parse_ok({"--max-megapixels", "40"}).maxMegapixels, 40u);
    // Zero is a valid value here, unlike for sizes and counts, where it is replaced.
    EXPECT_EQ(parse_ok({"--max-megapixels=0"}).maxMegapixels, 0u);
}

TEST(CliOptions, DoubleDashEndsTheOptions) {
    CliOptions options;
    // After "--" a leading dash has no meaning any more, so both words are taken as operands.
    // Without it, "-dst" would be refused like the "-x" of the usage errors.
    EXPECT_TRUE(parse_cli_options({"--", "--odd source", "-dst"}, options).ok);
    EXPECT_EQ(options.settings.tSrcName, "--odd source");
    EXPECT_EQ(options.settings.tDstName, "-dst");
}

TEST(CliOptions, HelpListsEveryOption) {
    CliOptions options;
    // --help is accepted without operands, though a command line lacking them is otherwise a usage
    // error.
    EXPECT_TRUE(parse_cli_options({"--help"}, options).ok);
    EXPECT_TRUE(options.help);
    const std::string help = cli_help_text();
    // The entries carry the value or the list of words as the help prints them, so a word added to
    // one of these options must be added here too.
    for (const char *option : {"--title TEXT",
                               "--html-name NAME",
                               "--picture-dir NAME",
                               "--preview-dir NAME",
                               "--columns N",
                               "--rows N",
                               "--menu top|bottom|both",
                               "--thumb-text none|filename|comment|both",
                               "--page-text filename|comment|both",
                               "--max-megapixels N",
                               "--thumb-scale pixels|percent|width|height",
                               "--thumb-width N",
                               "--thumb-height N",
                               "--copy",
                               "--reencode none|pixels|percent|width|height",
                               "--width N",
                               "--height N",
                               "--filter box|bilinear|bicubic|catmul|lanczos|spline|blackman",
                               "--background RRGGBB",
                               "--text-color RRGGBB",
                               "--link-color RRGGBB",
                               "--vlink-color RRGGBB",
                               "--quiet",
                               "--help",
                               "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CliOptions, PageStyleBoxesAndQuality) {
    const CliOptions defaults = parse_ok({});
    EXPECT_EQ(defaults.settings.pageStyle, PageStyle::kClassic);
    EXPECT_EQ(defaults.settings.modernThumbnailBox, 240);
    EXPECT_EQ(defaults.settings.modernPictureBox, 2048);
    // The default is the constant for automatic quality, so no fixed number is in force until
    // --quality names one.
    EXPECT_EQ(defaults.settings.jpegQuality, kAutoJpegQuality);
    const CliOptions o = parse_ok(
        {"--style", "modern", "--modern-thumb", "300", "--modern-picture=1600", "--quality", "72"});
    EXPECT_EQ(o.settings.pageStyle, PageStyle::kModern);
    EXPECT_EQ(o.settings.modernThumbnailBox, 300);
    EXPECT_EQ(o.settings.modernPictureBox, 1600);
    EXPECT_EQ(o.settings.jpegQuality, 72);
    // The last --quality counts, and "auto" brings back the automatic choice after a number.
    EXPECT_EQ(parse_ok({"--quality", "50", "--quality", "auto"}).settings.jpegQuality,
              kAutoJpegQuality);
}

TEST(CliOptions, SubFoldersAndOrder) {
    const CliOptions defaults = parse_ok({});
    EXPECT_FALSE(defaults.settings.includeSubfolders);
    EXPECT_EQ(defaults.settings.pictureOrder, PictureOrder::kName);
    const struct {
        const char *value;
        PictureOrder order;
    } orders[] = {{"name", PictureOrder::kName},
                  {"date", PictureOrder::kDate},
                  {"date-desc", PictureOrder::kDateNewest}};
    for (const auto &c : orders) {
        // --recursive takes no value: the argument after it must still be read as an option of its
        // own.
        const CliOptions o = parse_ok({"--recursive", "--sort", c.value});
        EXPECT_TRUE(o.settings.includeSubfolders);
        EXPECT_EQ(o.settings.pictureOrder, c.order) << c.value;
    }
}

TEST(CliOptions, StyleBoxAndQualityValuesOutOfRangeAreUsageErrors) {
    // The numbers lie just outside their limits: 0 and 101 for 1 to 100, 15 and 16385 for 16 to
    // 16384. Text after the number, as in "85%", is refused here, while the sizes above pass over
    // it in "007px". "Auto" fails because words must match in case.
    const struct {
        std::vector<std::string> arguments;
        const char *error;
    } cases[] = {
        {{"--style", "retro"}, "--style expects classic|modern, not 'retro'"},
        {{"--sort", "size"}, "--sort expects name|date|date-desc, not 'size'"},
        {{"--quality", "0"}, "--quality expects a quality from 1 to 100, not '0'"},
        {{"--quality", "101"}, "--quality expects a quality from 1 to 100, not '101'"},
        {{"--quality", "85%"}, "--quality expects a quality from 1 to 100, not '85%'"},
        {{"--quality", "Auto"}, "--quality expects a quality from 1 to 100, not 'Auto'"},
        {{"--modern-thumb", "15"}, "--modern-thumb expects a size from 16 to 16384, not '15'"},
        {{"--modern-picture", "16385"},
         "--modern-picture expects a size from 16 to 16384, not '16385'"},
        {{"--modern-picture", ""}, "--modern-picture expects a size from 16 to 16384, not ''"},
    };
    for (const auto &c : cases) {
        // The operands are added to a copy, as the table is const. With them in place, the value
        // of the option is the one thing wrong with the command line.
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("SRC");
        arguments.push_back("DST");
        CliOptions options;
        const CliParseResult result = parse_cli_options(arguments, options);
        EXPECT_FALSE(result.ok) << c.arguments[0];
        // The full text is compared, so the message must name the option, the values it takes and
        // the refused value in quotes.
        EXPECT_EQ(result.error, c.error);
    }
}

namespace {

// The words of one choice option and the values they give its setting.
template <typename Choice>
struct WordChoices {
    const char *option;
    // A pointer to the member lets one function check different fields of GallerySettings, each
    // with its own type.
    Choice GallerySettings::*setting;
    // The order counts: expect_words joins the words in this order and compares the result with
    // the error message.
    std::vector<std::pair<const char *, Choice>> words;
};

// Goes through the table twice over in effect: each word must parse to its value, and the list
// gathered on the way must be the one the parser prints when it refuses a word. A word missing
// from the table therefore fails the second part, even though the words given all parse.
template <typename Choice>
void expect_words(const WordChoices<Choice> &c) {
    // Names the option in each failure below, since all the tables pass through these same lines.
    SCOPED_TRACE(c.option);
    std::string list;
    for (const auto &[word, value] : c.words) {
        // The member pointer is applied to the settings of a new parse for each word, so a value
        // left by an earlier word cannot pass the check.
        EXPECT_EQ(parse_ok({c.option, word}).settings.*c.setting, value) << word;
        // The bar goes between words but not before the first, giving "top|bottom|both".
        if (!list.empty()) {
            list += '|';
        }
        list += word;
    }
    // The words are the only way in: a label's number, or a word in
    // another case, is a usage error naming the words.
    for (const std::string refused : {"0", "1", "-1", "Box", "TOP", ""}) {
        CliOptions options;
        // Both operands are given, so the refused word is the only cause of the error.
        const CliParseResult result = parse_cli_options({c.option, refused, "SRC", "DST"}, options);
        EXPECT_FALSE(result.ok) << refused;
        // For --menu and "TOP" this builds: --menu expects top|bottom|both, not 'TOP'. The empty
        // word gives two quotes with nothing between them.
        std::string error = c.option;
        error += " expects ";
        error += list;
        error += ", not '";
        error += refused;
        error += "'";
        EXPECT_EQ(result.error, error);
    }
}

}  // namespace

TEST(CliOptions, EachWordOfAChoiceAndWordsItDoesNotKnow) {
    // The type is written out because the braces alone do not tell the compiler what Choice is.
    expect_words(WordChoices<PageMenu>{
        "--menu",
        &GallerySettings::tPageMenu,
        {{"top", PageMenu::kOnTop}, {"bottom", PageMenu::kOnBottom}, {"both", PageMenu::kBoth}}});
    // PictureText is used by two options: here for the pages of single pictures through
    // tCommSubpage, and by --thumb-text through tCommPage.
    expect_words(WordChoices<PictureText>{"--page-text",
                                          &GallerySettings::tCommSubpage,
                                          {{"filename", PictureText::kFilename},
                                           {"comment", PictureText::kComment},
                                           {"both", PictureText::kFilenameAndComment}}});
    expect_words(WordChoices<ThumbnailScale>{"--thumb-scale",
                                             &GallerySettings::tScaleprv,
                                             {{"pixels", ThumbnailScale::kPixels},
                                              {"percent", ThumbnailScale::kPercent},
                                              {"width", ThumbnailScale::kSameWidth},
                                              {"height", ThumbnailScale::kSameHeight}}});
    // Checks the scale alone. That --reencode also switches tJpeg to kReencoded is tested with the
    // --thumb-text words above.
    expect_words(WordChoices<PictureScale>{"--reencode",
                                           &GallerySettings::tScale,
                                           {{"none", PictureScale::kNone},
                                            {"pixels", PictureScale::kPixels},
                                            {"percent", PictureScale::kPercent},
                                            {"width", PictureScale::kSameWidth},
                                            {"height", PictureScale::kSameHeight}}});
    // The refused word "Box" differs from a word of this table in its capital letter alone, so
    // here it tests that case matters, as "TOP" does for --menu.
    expect_words(WordChoices<ResizeFilter>{"--filter",
                                           &GallerySettings::scaleMode,
                                           {{"box", ResizeFilter::kBox},
                                            {"bilinear", ResizeFilter::kBilinear},
                                            {"bicubic", ResizeFilter::kBicubic},
                                            {"catmul", ResizeFilter::kCatmul},
                                            {"lanczos", ResizeFilter::kLanczos},
                                            {"spline", ResizeFilter::kSpline},
                                            {"blackman", ResizeFilter::kBlackMan}}});
    expect_words(
        WordChoices<PageStyle>{"--style",
                               &GallerySettings::pageStyle,
                               {{"classic", PageStyle::kClassic}, {"modern", PageStyle::kModern}}});
    // "date" is the beginning of "date-desc", so the two must be told apart by the whole word.
    expect_words(WordChoices<PictureOrder>{"--sort",
                                           &GallerySettings::pictureOrder,
                                           {{"name", PictureOrder::kName},
                                            {"date", PictureOrder::kDate},
                                            {"date-desc", PictureOrder::kDateNewest}}});
    // --thumb-text sets two settings; its words are in their own test above.
    expect_words(WordChoices<ThumbnailTitles>{"--thumb-text",
                                              &GallerySettings::tPictures,
                                              {{"none", ThumbnailTitles::kOnlyPictures},
                                               {"filename", ThumbnailTitles::kWithTitles},
                                               {"comment", ThumbnailTitles::kWithTitles},
                                               {"both", ThumbnailTitles::kWithTitles}}});
}
