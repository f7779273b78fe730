// SPDX-License-Identifier: GPL-3.0-or-later
// The colour adjuster: keeps the exact 32-bit components and shows them as 8-bit sliders.
#include "app/widgets/color_adjuster.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "app/texts/app_texts.h"

// Holds one colour as 32-bit components in color_ and treats sliders, value labels and swatch as a
// view derived from it. Setters, slider moves and the colour dialog all write color_ first, then
// call showColor, then emit colorChanged, so a listener finds widgets and components in agreement.
// Sliders and dialog deliver 8-bit levels, which are widened to components on the way in, while
// the setters store theirs unchanged.
ColorAdjuster::ColorAdjuster(const std::array<QString, 3> &channelNames, QWidget *parent)
    : QWidget(parent), swatch_(new QFrame(this)), dialogButton_(new QToolButton(this)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    for (int channel = 0; channel < 3; ++channel) {
        auto *name = new QLabel(channelNames[static_cast<size_t>(channel)], this);
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 255);
        slider->setPageStep(16);
        auto *value = new QLabel(this);
        // Room for three digits, the most a level up to 255 needs, keeps the sliders from changing
        // width when a value goes from 99 to 100.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("000"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(name, channel, 0);
        layout->addWidget(slider, channel, 1);
        layout->addWidget(value, channel, 2);
        sliders_[static_cast<size_t>(channel)] = slider;
        values_[static_cast<size_t>(channel)] = value;
        connect(slider, &QSlider::valueChanged, this,
                [this, channel](int v) { sliderMoved(channel, v); });
    }
    swatch_->setFrameShape(QFrame::StyledPanel);
    swatch_->setMinimumSize(44, 44);
    swatch_->setAutoFillBackground(true);
    dialogButton_->setText(QStringLiteral("…"));
    dialogButton_->setToolTip(window_text(WindowTextId::kChooseColor));
    layout->addWidget(swatch_, 0, 3, 2, 1);
    layout->addWidget(dialogButton_, 2, 3, Qt::AlignCenter);
    layout->setColumnStretch(1, 1);
    connect(dialogButton_, &QToolButton::clicked, this, &ColorAdjuster::openDialog);
    // Has to come after the loop, since showColor dereferences all three sliders and labels.
    showColor();
}

void ColorAdjuster::setColor(const AdjusterColor &color) {
    color_ = color;
    showColor();
    emit colorChanged();
}

void ColorAdjuster::setRed(uint32_t value) {
    color_.red = value;
    showColor();
    emit colorChanged();
}

void ColorAdjuster::setGreen(uint32_t value) {
    color_.green = value;
    showColor();
    emit colorChanged();
}

void ColorAdjuster::setBlue(uint32_t value) {
    color_.blue = value;
    showColor();
    emit colorChanged();
}

// Replaces the moved channel's component only; the other two keep their full 32-bit values,
// although the sliders show them as 8-bit levels.
void ColorAdjuster::sliderMoved(int channel, int value) {
    const uint32_t component = component_from_level(value);
    uint32_t &target = channel == 0 ? color_.red : channel == 1 ? color_.green : color_.blue;
    target = component;
    showColor();
    emit colorChanged();
}

void ColorAdjuster::openDialog() {
    const QColor current(get_rgb(color_.red), get_rgb(color_.green), get_rgb(color_.blue));
    const QColor chosen = QColorDialog::getColor(current, this);
    // A cancelled dialog returns an invalid colour; leaving here keeps the exact components and
    // emits nothing.
    if (!chosen.isValid()) {
        return;
    }
    setColor({component_from_level(chosen.red()), component_from_level(chosen.green()),
              component_from_level(chosen.blue())});
}

// Brings sliders, value labels and swatch in line with the components,
// without the sliders reporting a move.
void ColorAdjuster::showColor() {
    const std::array<uint32_t, 3> components{color_.red, color_.green, color_.blue};
    for (size_t channel = 0; channel < 3; ++channel) {
        const int byte = get_rgb(components[channel]);
        // Unblocked, setValue would reach sliderMoved whenever the level changes, and that would
        // overwrite the exact component with one rebuilt from its 8-bit level and emit
        // colorChanged an extra time.
        const QSignalBlocker blocker(sliders_[channel]);
        sliders_[channel]->setValue(byte);
        values_[channel]->setText(QString::number(byte));
    }
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window,
                     QColor(get_rgb(color_.red), get_rgb(color_.green), get_rgb(color_.blue)));
    swatch_->setPalette(palette);
}
