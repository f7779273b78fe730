// SPDX-License-Identifier: GPL-3.0-or-later
// Radio groups built from a label list.
#include "app/widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString &title, const QStringList &labels, QWidget *parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < labels.size(); ++i) {
        auto *radio = new QRadioButton(labels[i], this);
        buttons_->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch(1);
    if (!labels.isEmpty()) {
        buttons_->button(0)->setChecked(true);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            takeTabFocus(id);
            emit activeChanged(id);
        }
    });
    takeTabFocus(0);
}

// Tab stops at the checked entry only, as in any radio group; the arrows
// reach the others, since auto-exclusive buttons move among themselves
// whatever their focus policy.
void RadioGroup::takeTabFocus(int checked) {
    const QList<QAbstractButton *> all = buttons_->buttons();
    for (QAbstractButton *radio : all) {
        const bool isChecked = buttons_->id(radio) == checked;
        radio->setFocusPolicy(isChecked ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

int RadioGroup::active() const {
    return buttons_->checkedId();
}

void RadioGroup::setActive(int index) {
    if (QAbstractButton *radio = buttons_->button(index)) {
        radio->setChecked(true);
    }
}

QRadioButton *RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton *>(buttons_->button(index));
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}
