// SPDX-License-Identifier: GPL-3.0-or-later
// A caption followed by a sunken line.
#include "app/widgets/caption_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

// Lays out a bold label and a sunken line in one row; the label itself stores the caption, so
// caption() reads it back from there.
CaptionBar::CaptionBar(const QString &caption, QWidget *parent)
    : QWidget(parent), captionLabel_(new QLabel(caption, this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    QFont bold = captionLabel_->font();
    bold.setBold(true);
    captionLabel_->setFont(bold);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(captionLabel_);
    // Stretch 1 against the label's 0 gives the line the spare width.
    layout->addWidget(line, 1);
}

QString CaptionBar::caption() const {
    return captionLabel_->text();
}
