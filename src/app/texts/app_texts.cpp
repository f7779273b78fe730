// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the interface texts from Qt's id-based catalogs, English as the fallback per ID.
#include "app/texts/app_texts.h"

#include <QTranslator>
#include <deque>
#include <memory>
#include <string>

#include "gallery/interface_texts.h"

namespace {

// Each load puts the built-in English back first, then lays the translations of the first catalog
// found over it ID by ID, so a gap in a catalog shows English. One load fills two stores: the
// shared table read through ui_text() and the window's own array read through window_text(). Both
// stay valid after the local QTranslator is gone, because the strings are copied out of it.
constexpr char kCentring[] = "\033c";
// The language of the built-in texts.
constexpr char kBuiltInLanguage[] = "en";

QString &loaded_language() {
    static QString language;
    return language;
}

// The window's own texts as the last load left them.
QString &window_text_slot(WindowTextId id) {
    static QString texts[kWindowTextCount];
    return texts[static_cast<int>(id)];
}

void load_window_texts(const QTranslator *catalog) {
    for (const WindowText &entry : kWindowTexts) {
        const QString text = catalog ? catalog->translate("", entry.catalogId) : QString();
        window_text_slot(entry.id) = text.isEmpty() ? QString::fromUtf8(entry.english) : text;
    }
}

// Owns the translated texts that localeptr points at for the program's life.
std::deque<std::string> &translated_texts() {
    // The table holds bare c_str() pointers into these strings. A deque's push_back leaves
    // existing elements where they are; a vector could move them and leave the pointers dangling.
    // Each reload appends to it.
    static std::deque<std::string> texts;
    return texts;
}

}  // namespace

QString window_text(WindowTextId id) {
    if (window_text_slot(id).isEmpty()) {
        load_window_texts(nullptr);  // nothing loaded yet: the English
    }
    return window_text_slot(id);
}

QString catalog_id(Text text) {
    return QStringLiteral("tessarine_%1").arg(static_cast<int>(text));
}

bool load_interface_texts(const QStringList &languages) {
    reset_interface_texts();
    loaded_language().clear();
    QTranslator catalog;
    bool found = false;
    for (const QString &language : languages) {
        QString name = language;
        name.replace('-', '_');
        // "de-AT" is looked up as tessarine_de_AT. QTranslator::load() also tries shorter names
        // itself, so tessarine_de may satisfy this call, and the language recorded is still
        // "de_AT".
        if (catalog.load(QStringLiteral("tessarine_") + name, QStringLiteral(":/i18n"))) {
            found = true;
            loaded_language() = name;
            break;
        }
        const QString base = name.section('_', 0, 0);
        // With "en_GB" before "de", the base "en" stops the search here and German is not tried.
        if (base.compare(QLatin1String(kBuiltInLanguage), Qt::CaseInsensitive) == 0) {
            break;  // the built-in English comes before any later language
        }
        if (base != name &&
            catalog.load(QStringLiteral("tessarine_") + base, QStringLiteral(":/i18n"))) {
            found = true;
            loaded_language() = base;
            break;
        }
    }
    if (!found) {
        load_window_texts(nullptr);
        return false;
    }
    load_window_texts(&catalog);
    for (const Text text : kAllTexts) {
        const QString shown = catalog.translate("", catalog_id(text).toUtf8().constData());
        if (shown.isEmpty()) {
            continue;
        }
        translated_texts().push_back(shown.toStdString());
        set_interface_text(text, translated_texts().back().c_str());
    }
    return true;
}

bool load_interface_texts() {
    return load_interface_texts(QLocale().uiLanguages());
}

QString interface_language() {
    return loaded_language();
}

QString ui_text(Text text) {
    QString shown = QString::fromUtf8(interface_text(text));
    if (shown.startsWith(QLatin1String(kCentring))) {
        // The centring code is two characters, ESC and "c".
        shown.remove(0, 2);
    }
    return shown;
}

bool ui_text_centred(Text text) {
    return QString::fromUtf8(interface_text(text)).startsWith(QLatin1String(kCentring));
}
