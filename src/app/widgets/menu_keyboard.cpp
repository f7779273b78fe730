// SPDX-License-Identifier: GPL-3.0-or-later
// A menu-bar style with Alt navigation on, and the F10 shortcut.
#include "app/widgets/menu_keyboard.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>

namespace {

// The application's style, but with a lone Alt reaching the menu bar.
class AltKeyMenuStyle : public QProxyStyle {
  public:
    AltKeyMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void reach_menu_bar_by_keyboard(QWidget &window, QMenuBar &bar) {
    // A style set on a widget is not owned by it: the bar owns it as a child.
    auto *style = new AltKeyMenuStyle;
    style->setParent(&bar);
    bar.setStyle(style);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(f10, &QShortcut::activated, &bar, [&bar] {
        const QList<QAction *> titles = bar.actions();
        if (!titles.isEmpty()) {
            bar.setActiveAction(titles.front());
        }
    });
}
