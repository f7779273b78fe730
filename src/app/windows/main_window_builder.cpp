// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the main window: logo, the four pages and "Generate".
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/texts/app_texts.h"
#include "app/widgets/caption_bar.h"
#include "app/widgets/key_filter.h"
#include "app/windows/main_window.h"
#include "app/windows/window_builder.h"
#include "app/windows/window_fit.h"
#include "gallery/interface_texts.h"

namespace {

// Field lengths are buffer sizes with the terminating zero, as the
// settings files know them: a length of 80 holds 79 characters.
constexpr int kTextLength = 80;
constexpr int kPathLength = 256;
// A plain character count, unlike the two buffer sizes above: it goes to restricted_field
// unreduced and leaves room for six digits such as 0083C1.
constexpr int kHexLength = 6;

// Hands the widget back with its own type, so that a gadget can be made, named and stored in its
// MainWindow member in one expression. The name is what QObject::findChild and style sheets match.
template <typename T>
T *named(T *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The text's own entry decides whether it is centred, through ui_text_centred; otherwise the label
// keeps Qt's default alignment.
QLabel *label(Text text, QWidget *parent) {
    auto *shown = new QLabel(ui_text(text), parent);
    if (ui_text_centred(text)) {
        shown->setAlignment(Qt::AlignCenter);
    }
    return shown;
}

// `length` counts the terminating zero, so 80 lets 79 characters in. The limit holds for the
// initial `text` as well: a longer one is cut.
QLineEdit *text_field(const char *name, const QString &text, int length, QWidget *parent) {
    auto *field = named(new QLineEdit(parent), name);
    field->setMaxLength(length - 1);
    field->setText(text);
    return field;
}

// A field that takes only the characters of `accepted` from the keyboard.
QLineEdit *restricted_field(const char *name, const QString &text, int maxLength,
                            const QString &accepted, QWidget *parent) {
    // `maxLength` is the real number of characters here, not a buffer size as in text_field. A
    // caller that starts from a buffer size has to take off the one for the zero itself, as
    // number_field does.
    auto *field = named(new QLineEdit(parent), name);
    field->setMaxLength(maxLength);
    // The field is the validator's parent: each field gets a validator of its own, deleted
    // together with it.
    field->setValidator(new AcceptedCharacters(accepted, field));
    field->setText(text);
    return field;
}

// Restricts the characters, not the value: digits leave no way to type a sign or a decimal point,
// but the field can be empty and can hold up to 79 digits. Code that reads the number has to deal
// with both.
QLineEdit *number_field(const char *name, const QString &text, QWidget *parent) {
    auto *field =
        restricted_field(name, text, kTextLength - 1, QStringLiteral("0123456789"), parent);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The order of `items` is the order of the indexes, and the first one becomes current because the
// box was empty. For OB_SCALE that makes Text::kSaveWithoutScale 0 and Text::kSameHeight 4, so
// inserting an item in the middle renumbers those after it.
QComboBox *choice(const char *name, std::initializer_list<Text> items, QWidget *parent) {
    auto *box = named(new QComboBox(parent), name);
    for (const Text item : items) {
        box->addItem(ui_text(item));
    }
    return box;
}

// With `tip`, the box explains itself when the pointer rests on it.
QCheckBox *check_box(const char *name, Text text, bool on, QWidget *parent,
                     const QString &tip = {}) {
    // The initial state is set while nothing is connected to the new box, so it triggers no
    // behaviour.
    auto *box = named(new QCheckBox(ui_text(text), parent), name);
    box->setChecked(on);
    if (!tip.isEmpty()) {
        box->setToolTip(tip);
    }
    return box;
}

// A field for a path of at most kPathLength - 1 characters, with a button
// that opens a chooser titled `title`.
PathField *path_field(const char *name, PathField::Kind kind, Text title, QWidget *parent) {
    return named(new PathField(kind, ui_text(title), kPathLength - 1, parent), name);
}

// A row that centres `widget`.
QHBoxLayout *centred(QWidget *widget) {
    // Two equal stretches share the spare width, which keeps the widget in the middle. The row has
    // no parent yet; it gets its owner when the caller passes it to addLayout.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

// Makes the source and destination frames and stores their gadgets in `w`. The page is returned
// without a parent: PageScroll takes it over through setWidget. The other three page functions
// work the same way.
QWidget *build_main_page(MainWindow &w) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *source = new QGroupBox(ui_text(Text::kSource), page);
    auto *sourceLayout = new QVBoxLayout(source);
    w.OB_SRCDIR =
        path_field("OB_SRCDIR", PathField::Kind::Directory, Text::kSelectSourceDirectory, source);
    sourceLayout->addWidget(label(Text::kSourceDirectory, source));
    sourceLayout->addWidget(w.OB_SRCDIR);
    w.OB_SUBFOLDERS = check_box(
        "OB_SUBFOLDERS", Text::kIncludeSubfolders, false, source,
        QStringLiteral(
            "Each sub-folder becomes an album with its own index pages, at the same place under "
            "the destination. The selection of files applies to the source folder itself; "
            "sub-folders take all their files."));
    sourceLayout->addWidget(w.OB_SUBFOLDERS);
    w.OB_FOLLOWLINKS = check_box(
        "OB_FOLLOWLINKS", Text::kFollowFolderLinks, false, source,
        QStringLiteral(
            "With sub-folders: a link to a folder outside the source becomes an album too. Off, "
            "such links are not followed, so a link planted in the source cannot publish the "
            "folder it leads to."));
    sourceLayout->addWidget(w.OB_FOLLOWLINKS);

    auto *destination = new QGroupBox(ui_text(Text::kDestination), page);
    auto *destinationLayout = new QVBoxLayout(destination);
    w.OB_DSTDIR = path_field("OB_DSTDIR", PathField::Kind::Directory,
                             Text::kSelectDestinationDirectory, destination);
    w.OB_FILENAME =
        text_field("OB_FILENAME", QStringLiteral("index.html"), kTextLength, destination);
    w.OB_PICTUREDIR = text_field("OB_PICTUREDIR", QStringLiteral("pic"), kTextLength, destination);
    w.OB_PREVIEWDIR = text_field("OB_PREVIEWDIR", QStringLiteral("prev"), kTextLength, destination);
    // The table copies the pointers, so the four gadgets must already be made and stored in `w` at
    // this point. The loop then stacks label, field and a small gap in the order of the table.
    const std::pair<Text, QWidget *> rows[] = {{Text::kDestinationDirectory, w.OB_DSTDIR},
                                               {Text::kHtmlFilename, w.OB_FILENAME},
                                               {Text::kPictureDirName, w.OB_PICTUREDIR},
                                               {Text::kPreviewDirName, w.OB_PREVIEWDIR}};
    for (const auto &[text, field] : rows) {
        destinationLayout->addWidget(label(text, destination));
        destinationLayout->addWidget(field);
        destinationLayout->addSpacing(2);
    }
    w.OB_InternalPicshow = check_box("OB_InternalPicshow", Text::kInternalPicshow, true, page);
    layout->addWidget(source);
    layout->addWidget(destination);
    layout->addLayout(centred(w.OB_InternalPicshow));
    layout->addStretch(1);
    return page;
}

// Stacks two panels for the two kinds of source, the gallery panel OB_GROUP1 and the directory
// panel OB_GROUP2. One of them is visible at the start.
QWidget *build_files_page(MainWindow &w) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *typeRow = new QHBoxLayout;
    w.OB_CHANGE_TYPE = named(new QComboBox(page), "OB_CHANGE_TYPE");
    // "Dirlist" is index 0 and thus the current entry, which has to agree with the panel left
    // visible below: OB_GROUP2.
    w.OB_CHANGE_TYPE->addItems({QStringLiteral("Dirlist"), QStringLiteral("ShowGirls gallery")});
    typeRow->addWidget(label(Text::kChangeType, page));
    typeRow->addWidget(w.OB_CHANGE_TYPE);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    w.OB_GROUP1 = named(new QWidget(page), "OB_GROUP1");
    auto *galleryLayout = new QVBoxLayout(w.OB_GROUP1);
    // Without margins of their own, both panels line up with the type row and with each other when
    // one replaces the other.
    galleryLayout->setContentsMargins(0, 0, 0, 0);
    w.OB_FILE_GALLERY = path_field("OB_FILE_GALLERY", PathField::Kind::File,
                                   Text::kSelectDestinationDirectory, w.OB_GROUP1);
    w.OB_ALBUM_LIST = named(new QListWidget(w.OB_GROUP1), "OB_ALBUM_LIST");
    w.OB_ALBUM_LIST->setSelectionMode(QAbstractItemView::SingleSelection);
    galleryLayout->addWidget(w.OB_FILE_GALLERY);
    galleryLayout->addWidget(w.OB_ALBUM_LIST, 1);
    // An explicit hide lasts when the window is shown later, so the gallery panel stays away until
    // something shows it.
    w.OB_GROUP1->hide();

    w.OB_GROUP2 = named(new QWidget(page), "OB_GROUP2");
    auto *dirLayout = new QVBoxLayout(w.OB_GROUP2);
    dirLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    w.OB_ALL = named(new QPushButton(ui_text(Text::kSelectAllFiles), w.OB_GROUP2), "OB_ALL");
    w.OB_NONE = named(new QPushButton(ui_text(Text::kToggle), w.OB_GROUP2), "OB_NONE");
    buttons->addWidget(w.OB_ALL, 1);
    buttons->addWidget(w.OB_NONE, 1);
    w.OB_FILELIST = named(new DirectoryList(w.OB_GROUP2), "OB_FILELIST");
    auto *commentRow = new QHBoxLayout;
    w.OB_FILE_COMMENT = text_field("OB_FILE_COMMENT", QString(), kTextLength, w.OB_GROUP2);
    commentRow->addWidget(label(Text::kComment, w.OB_GROUP2));
    commentRow->addWidget(w.OB_FILE_COMMENT, 1);
    dirLayout->addLayout(buttons);
    dirLayout->addWidget(w.OB_FILELIST, 1);
    dirLayout->addLayout(commentRow);

    // A layout gives no room to a hidden widget. Both panels can therefore have the same stretch:
    // the visible one fills the page below the type row.
    layout->addWidget(w.OB_GROUP1, 1);
    layout->addWidget(w.OB_GROUP2, 1);
    return page;
}

// One colour of the HTML page: bar, adjuster, hex field.
void add_color(QVBoxLayout *column, Text caption, const char *adjusterName, const char *fieldName,
               const QString &hex, ColorAdjuster *&adjuster, QLineEdit *&field, QWidget *parent) {
    // Red, green, blue is the order used throughout: for these captions, for the digit pairs of
    // the hex text, for the values given to setColor and for the slider numbers 0 to 2 in the
    // keyboard chain.
    const std::array<QString, 3> channels{ui_text(Text::kRed), ui_text(Text::kGreen),
                                          ui_text(Text::kBlue)};
    column->addWidget(new CaptionBar(ui_text(caption), parent));
    // `adjuster` and `field` are references to the window's own pointers, so these assignments
    // fill the MainWindow members directly.
    adjuster = named(new ColorAdjuster(channels, parent), adjusterName);
    column->addWidget(adjuster);
    // Fills in the hex text alone. The adjuster's colour is set separately in build_html_page, so
    // the two have to be given the same default.
    field =
        restricted_field(fieldName, hex, kHexLength, QStringLiteral("0123456789abcdef"), parent);
    // Nine times the width of an "M" leaves room for six digits and the field's own border, and it
    // follows the font in use.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 9);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("#"), parent));
    row->addWidget(field);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(8);
}

QWidget *build_html_page(MainWindow &w) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *frame = new QGroupBox(ui_text(Text::kHtmlSettings), page);
    auto *columns = new QHBoxLayout(frame);
    columns->setSpacing(18);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    // Background and text colour go into the left column, the two link colours into the right one.
    // Each call needs the frame as parent, because the columns are only layouts and own no
    // widgets.
    add_color(left, Text::kBackgroundColor, "OB_RGB", "OB_TXT_RGB", QStringLiteral("0083C1"),
              w.OB_RGB, w.OB_TXT_RGB, frame);
    add_color(left, Text::kTextColor, "OB_TRGB", "OB_TXT_TRGB", QStringLiteral("FFFFFF"), w.OB_TRGB,
              w.OB_TXT_TRGB, frame);
    add_color(right, Text::kLinkColor, "OB_LRGB", "OB_TXT_LRGB", QStringLiteral("C0DCC0"),
              w.OB_LRGB, w.OB_TXT_LRGB, frame);
    add_color(right, Text::kVisitedLinkColor, "OB_VLRGB", "OB_TXT_VLRGB", QStringLiteral("A6CAF0"),
              w.OB_VLRGB, w.OB_TXT_VLRGB, frame);
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // Each channel is a 32-bit value made by repeating its 8-bit value in all four bytes, which
    // maps 0 to 0 and FF to FFFFFFFF. The hex default 0083C1 thus becomes 00000000, 83838383 and
    // C1C1C1C1. A new default has to change here and in the matching add_color call.
    w.OB_RGB->setColor({0x00000000u, 0x83838383u, 0xC1C1C1C1u});
    w.OB_TRGB->setColor({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    w.OB_LRGB->setColor({0xC0C0C0C0u, 0xDCDCDCDCu, 0xC0C0C0C0u});
    w.OB_VLRGB->setColor({0xA6A6A6A6u, 0xCACACACAu, 0xF0F0F0F0u});
    layout->addWidget(frame);
    auto *styleRow = new QHBoxLayout;
    // The classic style comes first and is current at the start, which matches OB_MODERN being
    // built hidden on the Output page.
    w.OB_PAGESTYLE = choice("OB_PAGESTYLE", {Text::kClassicStyle, Text::kModernStyle}, page);
    w.OB_PAGESTYLE->setToolTip(QStringLiteral(
        "Classic: the HTML 4.01 pages of old. Modern: HTML5 pages that fit phones and wide "
        "screens, with a stylesheet, larger thumbnails and web versions of large pictures."));
    styleRow->addWidget(label(Text::kPageStyle, page));
    styleRow->addWidget(w.OB_PAGESTYLE);
    styleRow->addStretch(1);
    layout->addLayout(styleRow);
    layout->addStretch(1);
    return page;
}

// "width:" and "height:" above their two fields, then "Keep aspect".
void add_size_rows(QGridLayout *grid, int row, QLineEdit *width, QLineEdit *height,
                   QCheckBox *aspect, QWidget *parent) {
    // Takes three grid rows from `row` on. Both callers pass 1, as their form fills row 0: the
    // labels land in row 1, the fields in row 2 and the check box in row 3, across both columns.
    grid->addWidget(label(Text::kWidth, parent), row, 0);
    grid->addWidget(label(Text::kHeight, parent), row, 1);
    grid->addWidget(width, row + 1, 0);
    grid->addWidget(height, row + 1, 1);
    grid->addWidget(aspect, row + 2, 0, 1, 2, Qt::AlignCenter);
}

// Builds the frame with the preview choices above the size fields. The frame itself is not kept in
// `w`, unlike OB_GROUP and OB_MODERN, so other code reaches it through its gadgets.
QGroupBox *build_thumbnails(MainWindow &w, QWidget *parent) {
    auto *frame = new QGroupBox(ui_text(Text::kThumbnails), parent);
    auto *grid = new QGridLayout(frame);
    w.OB_PICTURES = choice("OB_PICTURES", {Text::kOnlyPictures, Text::kPicturesWithTitles}, frame);
    w.OB_SCALEPRV =
        choice("OB_SCALEPRV",
               {Text::kInPixels, Text::kInPercents, Text::kSameWidth, Text::kSameHeight}, frame);
    auto *form = new QFormLayout;
    form->addRow(label(Text::kPreview, frame), w.OB_PICTURES);
    form->addRow(label(Text::kScale, frame), w.OB_SCALEPRV);
    grid->addLayout(form, 0, 0, 1, 2);
    w.OB_PREVIEWWIDTH = number_field("OB_PREVIEWWIDTH", QStringLiteral("50"), frame);
    w.OB_PREVIEWHEIGHT = number_field("OB_PREVIEWHEIGHT", QStringLiteral("50"), frame);
    w.OB_ASPECTP = check_box("OB_ASPECTP", Text::kKeepAspect, true, frame);
    add_size_rows(grid, 1, w.OB_PREVIEWWIDTH, w.OB_PREVIEWHEIGHT, w.OB_ASPECTP, frame);
    return frame;
}

QGroupBox *build_output_pictures(MainWindow &w, QWidget *parent) {
    // Stored before anything else is made, since the gadgets below take w.OB_GROUP as their
    // parent.
    w.OB_GROUP = named(new QGroupBox(ui_text(Text::kOutputPictures), parent), "OB_GROUP");
    auto *grid = new QGridLayout(w.OB_GROUP);
    w.OB_SCALE = choice("OB_SCALE",
                        {Text::kSaveWithoutScale, Text::kScaleInPixels, Text::kScaleInPercent,
                         Text::kSameWidth, Text::kSameHeight},
                        w.OB_GROUP);
    auto *form = new QFormLayout;
    form->addRow(label(Text::kScale, w.OB_GROUP), w.OB_SCALE);
    grid->addLayout(form, 0, 0, 1, 2);
    w.OB_WIDTH = number_field("OB_WIDTH", QStringLiteral("50"), w.OB_GROUP);
    w.OB_HEIGHT = number_field("OB_HEIGHT", QStringLiteral("50"), w.OB_GROUP);
    w.OB_ASPECTS = check_box("OB_ASPECTS", Text::kKeepAspect, true, w.OB_GROUP);
    add_size_rows(grid, 1, w.OB_WIDTH, w.OB_HEIGHT, w.OB_ASPECTS, w.OB_GROUP);
    return w.OB_GROUP;
}

// The modern style's two boxes, hidden unless modern pages are chosen.
QGroupBox *build_modern_sizes(MainWindow &w, QWidget *parent) {
    w.OB_MODERN = named(new QGroupBox(ui_text(Text::kModernSizes), parent), "OB_MODERN");
    auto *form = new QFormLayout(w.OB_MODERN);
    w.OB_MODERNTHUMB = number_field("OB_MODERNTHUMB", QStringLiteral("240"), w.OB_MODERN);
    w.OB_MODERNPICTURE = number_field("OB_MODERNPICTURE", QStringLiteral("2048"), w.OB_MODERN);
    form->addRow(label(Text::kThumbnailBox, w.OB_MODERN), w.OB_MODERNTHUMB);
    form->addRow(label(Text::kWebVersionBox, w.OB_MODERN), w.OB_MODERNPICTURE);
    // Hidden explicitly, so showing the window does not bring the box up; it needs its own
    // setVisible(true).
    w.OB_MODERN->setVisible(false);
    return w.OB_MODERN;
}

// Stacks the title row, the page details and a lower part in two columns: thumbnails, picture
// options and quality on the left, the scale modes on the right. The gadgets of build_thumbnails,
// build_output_pictures and build_modern_sizes are stored in `w` by those calls.
QWidget *build_output_page(MainWindow &w) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *titleRow = new QHBoxLayout;
    w.OB_TITLE = text_field("OB_TITLE", QStringLiteral("Tessarine Gallery"), kTextLength, page);
    titleRow->addWidget(label(Text::kSiteTitle, page));
    titleRow->addWidget(w.OB_TITLE, 1);
    layout->addLayout(titleRow);
    layout->addSpacing(4);

    auto *details = new QGroupBox(ui_text(Text::kPageDetails), page);
    auto *form = new QFormLayout(details);
    // This box and the next offer the same three choices in the same order, so an index means the
    // same in both.
    w.OB_COMMENTS_PAGE =
        choice("OB_COMMENTS_PAGE",
               {Text::kOnlyFilename, Text::kOnlyComment, Text::kFilenameAndComment}, details);
    w.OB_COMMENTS_SUBPAGE =
        choice("OB_COMMENTS_SUBPAGE",
               {Text::kOnlyFilename, Text::kOnlyComment, Text::kFilenameAndComment}, details);
    w.OB_PageMenu = choice("OB_PageMenu", {Text::kOnTop, Text::kOnBottom, Text::kBoth}, details);
    w.OB_COLUMNS = number_field("OB_COLUMNS", QStringLiteral("5"), details);
    w.OB_ColumnsOnPage = number_field("OB_ColumnsOnPage", QStringLiteral("5"), details);
    form->addRow(label(Text::kTextUnderMainPage, details), w.OB_COMMENTS_PAGE);
    form->addRow(label(Text::kTextUnderSubpage, details), w.OB_COMMENTS_SUBPAGE);
    form->addRow(label(Text::kPageMenu, details), w.OB_PageMenu);
    form->addRow(label(Text::kPicturesInColumn, details), w.OB_COLUMNS);
    form->addRow(label(Text::kColumnsOnPage, details), w.OB_ColumnsOnPage);
    w.OB_SORT =
        choice("OB_SORT", {Text::kByName, Text::kByDateOldest, Text::kByDateNewest}, details);
    w.OB_SORT->setToolTip(QStringLiteral(
        "By date: the date the picture was taken (EXIF), else the file's modification time; "
        "pictures of the same date by name."));
    form->addRow(label(Text::kPictureOrder, details), w.OB_SORT);
    layout->addWidget(details);

    auto *bottom = new QHBoxLayout;
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(build_thumbnails(w, page));
    w.OB_JPEG = check_box("OB_JPEG", Text::kSaveAllAsLoaded, true, page);
    leftColumn->addLayout(centred(w.OB_JPEG));
    w.OB_FASTTHUMBS = check_box(
        "OB_FASTTHUMBS", Text::kFastThumbnails, false, page,
        QStringLiteral(
            "For pictures saved as loaded: JPEG thumbnails are made from a decode at 1/2, 1/4 or "
            "1/8 of the size, several times faster. They differ slightly from the exact ones."));
    leftColumn->addLayout(centred(w.OB_FASTTHUMBS));
    w.OB_UPDATE = check_box(
        "OB_UPDATE", Text::kOnlyChangedPictures, false, page,
        QStringLiteral(
            "Pictures whose file, settings and outputs did not change since the last such run are "
            "not made again, and the files of that run that this one does not write are removed. "
            "The record is kept in the destination."));
    leftColumn->addLayout(centred(w.OB_UPDATE));
    leftColumn->addWidget(build_output_pictures(w, page));
    leftColumn->addWidget(build_modern_sizes(w, page));
    auto *qualityRow = new QHBoxLayout;
    // "auto", or a whole number from 1 to 100 (anything else reads as auto).
    w.OB_QUALITY = restricted_field("OB_QUALITY", QStringLiteral("auto"), 4,
                                    QStringLiteral("auto0123456789"), page);
    w.OB_QUALITY->setToolTip(QStringLiteral(
        "Of thumbnails and re-encoded pictures, 1 to 100; auto is 100 for classic pages and 85 "
        "for modern ones."));
    qualityRow->addWidget(label(Text::kJpegQuality, page));
    qualityRow->addWidget(w.OB_QUALITY);
    qualityRow->addStretch(1);
    leftColumn->addLayout(qualityRow);
    // The value of the group is the position of the label: Box is 0, Bilinear 1 and BlackMan 6. A
    // new mode added anywhere but at the end shifts the numbers after it.
    w.OB_Scale_Mode = named(new RadioGroup(ui_text(Text::kScaleMode),
                                           {QStringLiteral("Box"), QStringLiteral("Bilinear"),
                                            QStringLiteral("Bicubic"), QStringLiteral("Catmul"),
                                            QStringLiteral("Lanczos"), QStringLiteral("Spline"),
                                            QStringLiteral("BlackMan")},
                                           page),
                            "OB_Scale_Mode");
    // The left column alone has a stretch, so it takes the extra width and the scale modes keep
    // their natural one.
    bottom->addLayout(leftColumn, 1);
    bottom->addWidget(w.OB_Scale_Mode);
    layout->addLayout(bottom);
    layout->addStretch(1);
    return page;
}

// Holds one page. It asks for the page's full size, yet lets a small screen
// shrink the window: the page scrolls then.
class PageScroll : public QScrollArea {
  public:
    explicit PageScroll(QWidget *page) {
        // Gives the page its owner: from here on the scroll area deletes it.
        setWidget(page);
        // Lets the page grow with the viewport, so its stretches work; below its minimum size the
        // scroll bars appear.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // Keeps the scroll area itself out of the Tab order, so that the focus goes from gadget to
        // gadget.
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        // Must come after setWidget, which turns the page's background filling on. With both fills
        // off, the background of the tab shows through.
        page->setAutoFillBackground(false);
    }
    // QScrollArea caps its own hint at a size derived from the font. Handing on the page's hint is
    // what lets setInitialSize see how much room the pages really want.
    QSize sizeHint() const override { return widget()->sizeHint(); }
};

}  // namespace

// Has to run before setInitialSize and setKeyboardCycleChain: the gadget pointers in `w` are null
// until the page functions have filled them. A second call on the same window would point them at
// new gadgets.
void WindowBuilder::buildMainWindow(MainWindow &w) {
    w.setWindowTitle(ui_text(Text::kMainWindowTitle));
    auto *central = new QWidget(&w);
    auto *layout = new QVBoxLayout(central);
    w.logo = named(new QLabel(central), "logo");
    w.logo->setPixmap(QPixmap(QStringLiteral(":/images/tessarine_logo.png")));
    w.logo->setAlignment(Qt::AlignCenter);
    w.pages = named(new QTabWidget(central), "pages");
    // The order of these calls numbers the tabs: Main is 0, Files 1, HTML 2 and Output 3.
    w.pages->addTab(new PageScroll(build_main_page(w)), ui_text(Text::kMainPage));
    w.pages->addTab(new PageScroll(build_files_page(w)), ui_text(Text::kFilesPage));
    w.pages->addTab(new PageScroll(build_html_page(w)), ui_text(Text::kHtmlPage));
    w.pages->addTab(new PageScroll(build_output_page(w)), ui_text(Text::kOutputPage));
    w.OB_GENERATE = named(new QPushButton(ui_text(Text::kGenerate), central), "OB_GENERATE");
    w.OB_GENERATE->setDefault(false);
    // A quarter higher than the style suggests, in whole pixels: a hint of 24 gives 30.
    w.OB_GENERATE->setMinimumHeight(w.OB_GENERATE->sizeHint().height() * 5 / 4);
    layout->addWidget(w.logo);
    // The pages have the only stretch, so extra height goes to them while the logo and the button
    // keep theirs.
    layout->addWidget(w.pages, 1);
    layout->addWidget(w.OB_GENERATE);
    w.setCentralWidget(central);
}

void WindowBuilder::setInitialSize(MainWindow &w) {
    // The hint covers the largest page in full, by way of PageScroll::sizeHint, so it can exceed a
    // small screen.
    QSize size = w.sizeHint();
    if (const QScreen *screen = w.screen()) {
        // The frame is not known before the window is shown: room for a
        // likely one, so that the title bar and Generate stay on the
        // screen; the window fits itself to the real one once shown.
        const QMargins frame = guessed_frame_margins(w);
        // The total the frame adds to the inner size. With 4 pixels left, right and below and 30
        // above, it is 8 by 34, and a free area of 1024 by 768 leaves at most 1016 by 734.
        const QSize extent(frame.left() + frame.right(), frame.top() + frame.bottom());
        size = size.boundedTo(screen->availableGeometry().size() - extent);
    }
    // The minimum is applied last and therefore wins over the screen limit: if 566 pixels of
    // height are left but the window needs 580, it gets 580.
    w.resize(size.expandedTo(w.minimumSizeHint()));
}

// Collects the gadgets in the order in which Tab should visit them, then links neighbours. It
// needs the finished window, because it follows the gadget pointers and setTabOrder expects both
// widgets in the same window. A new gadget has to be added here to get its place.
void WindowBuilder::setKeyboardCycleChain(MainWindow &w) {
    std::vector<QWidget *> chain = {
        w.OB_SRCDIR->lineEdit(),
        w.OB_SRCDIR->requesterButton(),
        w.OB_SUBFOLDERS,
        w.OB_FOLLOWLINKS,
        w.OB_DSTDIR->lineEdit(),
        w.OB_DSTDIR->requesterButton(),
        w.OB_FILENAME,
        w.OB_PICTUREDIR,
        w.OB_PREVIEWDIR,
        w.OB_InternalPicshow,
        w.OB_CHANGE_TYPE,
        w.OB_FILE_GALLERY->lineEdit(),
        w.OB_FILE_GALLERY->requesterButton(),
        w.OB_ALBUM_LIST,
        w.OB_ALL,
        w.OB_NONE,
        w.OB_FILELIST,
        w.OB_FILE_COMMENT,
    };
    const std::pair<ColorAdjuster *, QLineEdit *> colors[] = {{w.OB_RGB, w.OB_TXT_RGB},
                                                              {w.OB_TRGB, w.OB_TXT_TRGB},
                                                              {w.OB_LRGB, w.OB_TXT_LRGB},
                                                              {w.OB_VLRGB, w.OB_TXT_VLRGB}};
    for (const auto &[adjuster, hex] : colors) {
        // Each colour adds five stops: its three sliders, the dialog button and the hex field.
        for (int channel = 0; channel < 3; ++channel) {
            chain.push_back(adjuster->slider(channel));
        }
        chain.push_back(adjuster->dialogButton());
        chain.push_back(hex);
    }
    chain.push_back(w.OB_PAGESTYLE);
    const std::initializer_list<QWidget *> output = {
        w.OB_TITLE,        w.OB_COMMENTS_PAGE, w.OB_COMMENTS_SUBPAGE,
        w.OB_PageMenu,     w.OB_COLUMNS,       w.OB_ColumnsOnPage,
        w.OB_SORT,         w.OB_PICTURES,      w.OB_SCALEPRV,
        w.OB_PREVIEWWIDTH, w.OB_PREVIEWHEIGHT, w.OB_ASPECTP,
        w.OB_JPEG,         w.OB_FASTTHUMBS,    w.OB_UPDATE,
        w.OB_SCALE,        w.OB_WIDTH,         w.OB_HEIGHT,
        w.OB_ASPECTS,      w.OB_MODERNTHUMB,   w.OB_MODERNPICTURE,
        w.OB_QUALITY};
    chain.insert(chain.end(), output);
    // Asks the group for its buttons instead of naming them, so a mode added to OB_Scale_Mode
    // joins the chain by itself.
    for (int i = 0; i < w.OB_Scale_Mode->count(); ++i) {
        chain.push_back(w.OB_Scale_Mode->button(i));
    }
    chain.push_back(w.OB_GENERATE);
    // Starts at 1 because each step links a gadget to the one before it; for A, B, C the calls are
    // A to B, then B to C. They must run in this order, as each builds on the chain left by the
    // last.
    for (size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}
