// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing and marking each menu entry's mnemonic, distinct within its menu.
#include "app/widgets/menu_mnemonics.h"

namespace {

bool starts_word(const QString &text, qsizetype at) {
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

// The first place of `text` whose character `fits`, a word beginning
// before any other; -1 when none fits.
template <typename Fits>
qsizetype best_place(const QString &text, Fits fits) {
    qsizetype first = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!fits(text.at(at))) {
            continue;
        }
        if (starts_word(text, at)) {
            return at;
        }
        if (first < 0) {
            first = at;
        }
    }
    return first;
}

// `text` with an '&' before the character at `at` (none when -1) and its
// own '&'s doubled.
QString marked(const QString &text, qsizetype at) {
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == at) {
            label += QLatin1Char('&');
        }
        label += text.at(i);
        if (text.at(i) == QLatin1Char('&')) {
            label += QLatin1Char('&');
        }
    }
    return label;
}

}  // namespace

QStringList menu_labels(const std::vector<MenuEntry> &entries) {
    // First every wish that can be granted, so that an entry left to the
    // fallback never takes the letter a later entry asked for.
    QString taken;
    std::vector<qsizetype> places(entries.size(), -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString &wanted = entries[i].wanted;
        if (wanted.size() != 1 || !wanted.at(0).isLetterOrNumber() ||
            taken.contains(wanted.at(0).toLower())) {
            continue;
        }
        const QChar letter = wanted.at(0).toLower();
        places[i] =
            best_place(entries[i].text, [letter](QChar c) { return c.toLower() == letter; });
        if (places[i] >= 0) {
            taken += letter;
        }
    }
    QStringList labels;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString &text = entries[i].text;
        if (places[i] < 0) {
            places[i] = best_place(text, [&taken](QChar c) {
                return c.isLetterOrNumber() && !taken.contains(c.toLower());
            });
            if (places[i] >= 0) {
                taken += text.at(places[i]).toLower();
            }
        }
        labels << marked(text, places[i]);
    }
    return labels;
}
