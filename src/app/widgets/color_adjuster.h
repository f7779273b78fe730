// SPDX-License-Identifier: GPL-3.0-or-later
// A colour adjuster: red, green and blue as 32-bit fractions, with sliders and a colour dialog.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "settings/color_convert.h"

class QFrame;
class QLabel;
class QSlider;
class QToolButton;

class ColorAdjuster : public QWidget {
    Q_OBJECT
  public:
    // `channelNames` label the three sliders (red, green, blue).
    ColorAdjuster(const std::array<QString, 3> &channelNames, QWidget *parent = nullptr);

    AdjusterColor color() const { return color_; }
    uint32_t red() const { return color_.red; }
    uint32_t green() const { return color_.green; }
    uint32_t blue() const { return color_.blue; }

    // Each setter stores the component exactly and notifies colorChanged;
    // wrap them in a QSignalBlocker to set silently.
    void setColor(const AdjusterColor &color);
    void setRed(uint32_t value);
    void setGreen(uint32_t value);
    void setBlue(uint32_t value);

    QSlider *slider(int channel) const { return sliders_[static_cast<size_t>(channel)]; }
    QToolButton *dialogButton() const { return dialogButton_; }

  signals:
    void colorChanged();

  private:
    void sliderMoved(int channel, int value);
    void openDialog();
    void showColor();

    AdjusterColor color_;
    std::array<QSlider *, 3> sliders_{};
    std::array<QLabel *, 3> values_{};
    QFrame *swatch_;
    QToolButton *dialogButton_;
};
