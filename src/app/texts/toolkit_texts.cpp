// SPDX-License-Identifier: GPL-3.0-or-later
// Loads Qt's own translations (Debian's qt6-translations-l10n) for one language.
#include "app/texts/toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

// The installed catalog, kept for the application's life.
std::unique_ptr<QTranslator> &installed_catalog() {
    static std::unique_ptr<QTranslator> catalog;
    return catalog;
}

}  // namespace

bool load_toolkit_texts(const QString &language) {
    if (installed_catalog()) {
        QCoreApplication::removeTranslator(installed_catalog().get());
        installed_catalog().reset();
    }
    if (language.isEmpty()) {
        return false;
    }
    auto catalog = std::make_unique<QTranslator>();
    // load() also tries the shorter names: qtbase_de_AT, then qtbase_de.
    if (!catalog->load(QStringLiteral("qtbase_") + language,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(catalog.get());
    installed_catalog() = std::move(catalog);
    return true;
}
