// SPDX-License-Identifier: GPL-3.0-or-later
// A framed group of radio buttons whose value is the index of the checked one.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString &title, const QStringList &labels, QWidget *parent = nullptr);

    int active() const;
    // Checks entry `index`; notifies activeChanged when it changes.
    void setActive(int index);
    QRadioButton *button(int index) const;
    int count() const;

  signals:
    void activeChanged(int index);

  private:
    void takeTabFocus(int checked);

    QButtonGroup *buttons_;
};
