// Loads Qt's own translations (Debian's qt6-translations-l10n) for one language.
#include "toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

// The installed catalog, kept for the application's life.
std::unique_ptr<QTranslator> &installedCatalog() {
    static std::unique_ptr<QTranslator> catalog;
    return catalog;
}

}  // namespace

bool load_toolkit_texts(const QString &language) {
    if (installedCatalog()) {
        QCoreApplication::removeTranslator(installedCatalog().get());
        installedCatalog().reset();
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
    installedCatalog() = std::move(catalog);
    return true;
}
