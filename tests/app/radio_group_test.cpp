// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard moves into, within and out of a radio group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "app/widgets/radio_group.h"

namespace {

// A field, a group of five and another field: what Tab walks through.
struct GroupBetweenFields {
    // Declared first because the fields below take its address as their parent; as their parent it
    // also deletes them, so nothing here is freed by hand.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    RadioGroup *group = new RadioGroup(QStringLiteral("Mode"), {"a", "b", "c", "d", "e"}, &window);
    QLineEdit *after = new QLineEdit(&window);

    GroupBetweenFields() {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        // Key focus needs an active window: until then QApplication::focusWidget() would not
        // report the fields. A constructor cannot use ASSERT_TRUE, so a failure here is recorded
        // and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(target, key, mods);
    }
};

TEST(RadioGroupKeys, TabLandsOnTheCheckedEntryAndLeavesTheGroupAfterIt) {
    // First, middle and last entry: with 2, Tab must pass over "a" and "b" on the way in, and over
    // "d" and "e" on the way out.
    for (const int checked : {0, 2, 4}) {
        SCOPED_TRACE(checked);
        GroupBetweenFields form;
        form.group->setActive(checked);
        form.before->setFocus();
        form.press(form.before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.group->button(checked));
        form.press(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.after);
        // Qt reports Shift+Tab as Key_Backtab. Coming from behind, focus must still land on the
        // checked entry, not on "e", the nearest.
        form.press(form.after, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), form.group->button(checked));
    }
}

TEST(RadioGroupKeys, ArrowsMoveWithinTheGroupAndCheckWhereTheyLand) {
    GroupBetweenFields form;
    form.group->setActive(1);
    form.group->button(1)->setFocus();
    form.press(form.group->button(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form.group->button(2));
    EXPECT_EQ(form.group->active(), 2);
    // Two steps up, 2 to 1 to 0, each key sent to the button the previous one should have reached.
    form.press(form.group->button(2), Qt::Key_Up);
    form.press(form.group->button(1), Qt::Key_Up);
    EXPECT_EQ(form.group->active(), 0);
    // Tab now comes in on the entry the arrows checked.
    form.before->setFocus();
    form.press(form.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.group->button(0));
}

}  // namespace
