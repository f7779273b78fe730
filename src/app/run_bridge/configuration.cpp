// SPDX-License-Identifier: GPL-3.0-or-later
// getConfiguration: gadgets to GallerySettings, with the corrections generation relies on.
#include "app/run_bridge/configuration.h"

#include <QProgressBar>
#include <algorithm>

#include "app/widgets/field_bytes.h"
#include "app/widgets/silent.h"
#include "app/windows/main_window.h"
#include "settings/color_convert.h"
#include "settings/number_text.h"

namespace {

int number_of(const QLineEdit *field) {
    return leading_number(field->text().toStdString());
}

// A modern box: its number within the boxes' range (an empty or zero
// field gets the default back, as a size of 0 gets 10).
int box_of(QLineEdit *field, int fallback) {
    const int number = number_of(field);
    const int box = number < 1 ? fallback : std::clamp(number, kMinModernBox, kMaxModernBox);
    if (box != number) {
        set_text_silently(field, QString::number(box));
    }
    return box;
}

// The quality field: a number from 1 to 100, else auto.
int quality_of(QLineEdit *field) {
    const int number = number_of(field);
    if (number >= 1 && number <= 100 && field->text() == QString::number(number)) {
        return number;
    }
    set_text_silently(field, QStringLiteral("auto"));
    return kAutoJpegQuality;
}

}  // namespace

ColorTriple color_of(const ColorAdjuster &adjuster) {
    return color_from_adjuster(adjuster.color());
}

void getConfiguration(MainWindow &w, QProgressBar &gauge, GallerySettings &s) {
    gauge.setFormat(QString());
    gauge.setValue(0);

    s.sgGallery = gadget_choice<PictureSource>(w.OB_CHANGE_TYPE->currentIndex());
    s.tJpeg = w.OB_JPEG->isChecked() ? PictureFiles::kAsLoaded : PictureFiles::kReencoded;
    s.fastThumbnails = w.OB_FASTTHUMBS->isChecked();
    s.pageStyle = gadget_choice<PageStyle>(w.OB_PAGESTYLE->currentIndex());
    s.modernThumbnailBox = box_of(w.OB_MODERNTHUMB, kDefaultModernThumbnailBox);
    s.modernPictureBox = box_of(w.OB_MODERNPICTURE, kDefaultModernPictureBox);
    s.jpegQuality = quality_of(w.OB_QUALITY);
    s.includeSubfolders = w.OB_SUBFOLDERS->isChecked();
    s.followLinks = w.OB_FOLLOWLINKS->isChecked();
    s.pictureOrder = gadget_choice<PictureOrder>(w.OB_SORT->currentIndex());
    s.update = w.OB_UPDATE->isChecked();
    s.tPictures = gadget_choice<ThumbnailTitles>(w.OB_PICTURES->currentIndex());
    s.tScaleprv = gadget_choice<ThumbnailScale>(w.OB_SCALEPRV->currentIndex());
    s.tScale = gadget_choice<PictureScale>(w.OB_SCALE->currentIndex());
    s.tCommPage = gadget_choice<PictureText>(w.OB_COMMENTS_PAGE->currentIndex());
    s.tCommSubpage = gadget_choice<PictureText>(w.OB_COMMENTS_SUBPAGE->currentIndex());
    s.scaleMode = gadget_choice<ResizeFilter>(w.OB_Scale_Mode->active());

    // The fields' bytes: a name that is not UTF-8 stays the name it was.
    s.tSrcName = w.OB_SRCDIR->bytes();
    s.tDstName = w.OB_DSTDIR->bytes();
    s.tHtmlName = field_bytes(w.OB_FILENAME);
    s.tPreviewDir = field_bytes(w.OB_PREVIEWDIR);
    s.tPictureDir = field_bytes(w.OB_PICTUREDIR);
    s.tSiteTitle = field_bytes(w.OB_TITLE);

    // The same corrections as a project file's and the command line's.
    s.tPreviewWidth = correct_size(number_of(w.OB_PREVIEWWIDTH));
    s.tPreviewHeight = correct_size(number_of(w.OB_PREVIEWHEIGHT));
    s.tWidth = correct_size(number_of(w.OB_WIDTH));
    s.tHeight = correct_size(number_of(w.OB_HEIGHT));
    s.picsColumns = correct_columns(number_of(w.OB_COLUMNS));
    const int rows = number_of(w.OB_ColumnsOnPage);
    // A page of no rows would hold no pictures (and divide by zero when
    // counting pages): it is raised to one, like the columns.
    s.tColumnsOnPage = correct_columns(rows);
    s.tPageMenu = gadget_choice<PageMenu>(w.OB_PageMenu->currentIndex());

    set_text_silently(w.OB_PREVIEWWIDTH, QString::number(s.tPreviewWidth));
    set_text_silently(w.OB_PREVIEWHEIGHT, QString::number(s.tPreviewHeight));
    set_text_silently(w.OB_WIDTH, QString::number(s.tWidth));
    set_text_silently(w.OB_HEIGHT, QString::number(s.tHeight));
    set_text_silently(w.OB_COLUMNS, QString::number(s.picsColumns));
    if (rows < 1) {
        set_text_silently(w.OB_ColumnsOnPage, QString::number(s.tColumnsOnPage));
    }

    s.col1 = color_of(*w.OB_RGB);
    s.col2 = color_of(*w.OB_LRGB);
    s.col3 = color_of(*w.OB_VLRGB);
    s.col4 = color_of(*w.OB_TRGB);
}
