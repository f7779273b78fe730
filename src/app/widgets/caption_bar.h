// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal line with a caption, separating the parts of a group.
#pragma once

#include <QWidget>

class QLabel;

class CaptionBar : public QWidget {
    Q_OBJECT
  public:
    explicit CaptionBar(const QString &caption, QWidget *parent = nullptr);
    QString caption() const;

  private:
    QLabel *captionLabel_;
};
