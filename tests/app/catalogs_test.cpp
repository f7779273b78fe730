// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped catalogs against the built-in text table, and Qt's own catalogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "app/texts/app_texts.h"
#include "app/texts/toolkit_texts.h"
#include "gallery/interface_texts.h"

namespace {

// An entry without a translation element keeps an empty type, just like a finished one. That is
// why catalog_problems looks at the translation as well as the type.
struct CatalogEntry {
    std::string source;
    std::string translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty
};

// The text of the element the reader stands on, with <byte value="x1b"/>
// read as the byte it names (lupdate writes control codes so).
std::string element_text(QXmlStreamReader &reader) {
    std::string text;
    // The name is copied because the reader's own view of it changes with each readNext.
    const QString name = reader.name().toString();
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text().toString().toStdString();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("byte")) {
            const QString value = reader.attributes().value(QLatin1String("value")).toString();
            // mid(1) drops the "x", and the rest is read as hexadecimal: "x1b" gives 1b, which is
            // 27, the escape character.
            text += static_cast<char>(value.mid(1).toInt(nullptr, 16));
        } else if (reader.isEndElement() && reader.name() == name) {
            // Only the end of the outer element stops the loop. The end of a byte element has
            // another name, so text behind it is still collected.
            break;
        }
    }
    return text;
}

// The messages of a .ts file by their ID; `problems` gets a line for each
// message without an ID, and for a file that does not parse.
std::map<std::string, CatalogEntry> read_catalog(const QString &path,
                                                 std::vector<std::string> &problems) {
    std::map<std::string, CatalogEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.push_back("cannot be read");
        return entries;
    }
    QXmlStreamReader reader(&file);
    // Kept outside the loop because the ID stands on the message element, while the source and
    // translation that belong to it come as later elements.
    std::string id;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QLatin1String("message")) {
            id = reader.attributes().value(QLatin1String("id")).toString().toStdString();
            if (id.empty()) {
                // Reading goes on, and the texts of such a message are kept under the empty ID.
                problems.push_back("a message without an ID");
            }
        } else if (reader.name() == QLatin1String("source")) {
            entries[id].source = element_text(reader);
        } else if (reader.name() == QLatin1String("translation")) {
            // The type must be read first: element_text moves the reader past the start element,
            // and its attributes are gone then.
            entries[id].type = reader.attributes().value(QLatin1String("type")).toString();
            entries[id].translation = element_text(reader);
        }
    }
    // A file broken halfway still gives the entries read up to that place, beside the line about
    // the error.
    if (reader.hasError()) {
        problems.push_back("does not parse: " + reader.errorString().toStdString());
    }
    return entries;
}

// With start position 0, rfind can match only at the very beginning, so this is a test for the
// prefix: escape followed by "c".
bool centred(const std::string &text) {
    return text.rfind("\033c", 0) == 0;
}

// What keeps the catalog at `path` from translating the whole table and
// the window's own texts: a missing or unknown ID, an unfinished or empty entry, a source that is
// not the built-in English, a centring code lost or gained.
std::vector<std::string> catalog_problems(const QString &path) {
    std::vector<std::string> problems;
    // The map is used up as the check goes on: each known ID is erased once it is looked at, so
    // what remains at the end belongs to no table.
    std::map<std::string, CatalogEntry> entries = read_catalog(path, problems);
    for (const Text text : kAllTexts) {
        const std::string key = catalog_id(text).toStdString();
        const std::string english = AppStrings[text_index(text)];
        const auto found = entries.find(key);
        if (found == entries.end()) {
            problems.push_back(key + " is missing");
            continue;
        }
        const CatalogEntry &entry = found->second;
        // Any type counts as not finished, "vanished" and "obsolete" included. One entry may add
        // several lines, as the checks that follow still run.
        if (!entry.type.isEmpty() || entry.translation.empty()) {
            problems.push_back(key + " is not finished");
        }
        if (entry.source != english) {
            problems.push_back(key + " translates \"" + entry.source + "\", not \"" + english +
                               "\"");
        }
        if (centred(entry.translation) != centred(english)) {
            problems.push_back(key + " changes the centring code");
        }
        // Erased last, since `entry` refers into the map and must not be used after this.
        entries.erase(found);
    }
    // The window's own texts are checked in the same way, except that the centring code is not
    // compared for them.
    for (const WindowText &text : kWindowTexts) {
        const auto found = entries.find(text.catalogId);
        if (found == entries.end()) {
            problems.push_back(std::string(text.catalogId) + " is missing");
            continue;
        }
        if (!found->second.type.isEmpty() || found->second.translation.empty()) {
            problems.push_back(std::string(text.catalogId) + " is not finished");
        }
        if (found->second.source != text.english) {
            problems.push_back(std::string(text.catalogId) + " translates \"" +
                               found->second.source + "\", not \"" + text.english + "\"");
        }
        entries.erase(found);
    }
    for (const auto &[key, entry] : entries) {
        problems.push_back(key + " is not in the table");
    }
    return problems;
}

// The catalogs are taken from the source tree, so a new tessarine_*.ts file there is tested
// without a change here.
QStringList shipped_catalogs() {
    const QDir folder(QStringLiteral(TESSARINE_SOURCE_DIR "/src/app/texts/translations"));
    QStringList paths;
    for (const QString &name : folder.entryList({QStringLiteral("tessarine_*.ts")}, QDir::Files)) {
        paths << folder.filePath(name);
    }
    return paths;
}

TEST(Catalogs, EveryShippedCatalogTranslatesTheWholeTable) {
    const QStringList catalogs = shipped_catalogs();
    // Without this check a wrong folder would give an empty list, and the loop would pass without
    // testing anything.
    ASSERT_FALSE(catalogs.isEmpty());
    for (const QString &path : catalogs) {
        SCOPED_TRACE(path.toStdString());
        for (const std::string &problem : catalog_problems(path)) {
            ADD_FAILURE() << problem;
        }
    }
}

TEST(Catalogs, EveryShippedCatalogIsCompiledIn) {
    for (const QString &path : shipped_catalogs()) {
        SCOPED_TRACE(path.toStdString());
        // Takes what follows the first underscore: tessarine_de.ts gives "de", and a name such as
        // tessarine_pt_BR.ts would give "pt_BR".
        const QString language = QFileInfo(path).completeBaseName().section(QLatin1Char('_'), 1);
        ASSERT_TRUE(load_interface_texts(QStringList{language}));
        std::vector<std::string> problems;
        const auto entries = read_catalog(path, problems);
        for (const Text text : kAllTexts) {
            const auto found = entries.find(catalog_id(text).toStdString());
            // An ID that the catalog lacks is passed over here, because
            // EveryShippedCatalogTranslatesTheWholeTable reports it.
            if (found != entries.end()) {
                EXPECT_EQ(interface_text(text), found->second.translation) << text_index(text);
            }
        }
        for (const WindowText &entry : kWindowTexts) {
            const auto found = entries.find(entry.catalogId);
            if (found != entries.end()) {
                EXPECT_EQ(window_text(entry.id).toStdString(), found->second.translation)
                    << entry.catalogId;
            }
        }
    }
    // The last language loaded would stay in force for tests that run later in this process, so
    // English is put back.
    load_interface_texts(QStringList{QStringLiteral("en")});
}

TEST(Catalogs, TheCheckFindsWhatACatalogLacks) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tessarine_xx.ts"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ID 0 unfinished, 10 without its centring code, 34 from an older
    // English, 999 unknown; every other ID missing.
    file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx">
<context><name></name>
<message id="tessarine_0"><source>Project</source>
  <translation type="unfinished">P</translation></message>
<message id="tessarine_10"><source><byte value="x1b"/>cSource directory</source>
  <translation>Q</translation></message>
<message id="tessarine_34"><source>Create</source><translation>G</translation></message>
<message id="tessarine_999"><source>x</source><translation>y</translation></message>
</context></TS>
)");
    // Closing writes out what is still buffered, before catalog_problems opens the same path for
    // itself.
    file.close();
    const std::vector<std::string> problems = catalog_problems(path);
    const auto has = [&](const std::string &problem) {
        for (const std::string &found : problems) {
            if (found == problem) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("tessarine_0 is not finished"));
    EXPECT_TRUE(has("tessarine_10 changes the centring code"));
    EXPECT_TRUE(has("tessarine_34 translates \"Create\", not \"Generate\""));
    EXPECT_TRUE(has("tessarine_999 is not in the table"));
    EXPECT_TRUE(has("tessarine_1 is missing"));
    // An entry with a mistake is reported for that mistake only, not as missing too.
    EXPECT_FALSE(has("tessarine_10 is missing"));
    EXPECT_TRUE(has("tessarine_window_size_column is missing"));
    // The four entries in the file give one problem each. Three of them, 0, 10 and 34, are in the
    // table, so the table adds its count less 3 as missing, and every window text is missing as
    // well. The exact sum shows that nothing is reported twice.
    EXPECT_EQ(problems.size(), 4U + static_cast<size_t>(kAppStringCount) - 3U +
                                   static_cast<size_t>(kWindowTextCount));
}

TEST(ToolkitTexts, QtsOwnGermanForDialogsAndStandardButtons) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "no qtbase_de.qm in " << folder.toStdString()
                     << " (Debian package qt6-translations-l10n)";
    }
    // A new button box is made for each call, so its text comes from the translation in force at
    // that moment.
    const auto cancelText = [] {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text();
    };
    // The region is meant to fall back to its language: de_AT must give the German texts, though
    // the file looked for above is qtbase_de.qm.
    ASSERT_TRUE(load_toolkit_texts(QStringLiteral("de_AT")));
    EXPECT_TRUE(cancelText().contains(QStringLiteral("Abbrechen"))) << cancelText().toStdString();
    // An empty language loads nothing, hence false, but it must also take the German texts away
    // again, as the next check shows.
    EXPECT_FALSE(load_toolkit_texts(QString()));
    EXPECT_TRUE(cancelText().contains(QStringLiteral("Cancel"))) << cancelText().toStdString();
    EXPECT_FALSE(load_toolkit_texts(QStringLiteral("xx")));
}

}  // namespace
