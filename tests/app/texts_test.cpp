// SPDX-License-Identifier: GPL-3.0-or-later
// Interface texts from the catalogs, English as the fallback per ID.
#include <gtest/gtest.h>

#include <signal.h>

#include <QSignalSpy>
#include <set>
#include <type_traits>

#include "app/shell/signal_pipe.h"
#include "app/texts/app_texts.h"
#include "app_fixture.h"
#include "gallery/interface_texts.h"

namespace {

// The window asks for its texts by name: a bare number does not compile.
static_assert(!std::is_invocable_v<decltype(&ui_text), int>);
static_assert(!std::is_invocable_v<decltype(&ui_text_centred), int>);
static_assert(!std::is_invocable_v<decltype(&catalog_id), int>);
static_assert(!std::is_invocable_v<decltype(&window_text), int>);

TEST(InterfaceTexts, WithoutACatalogEveryTextIsEnglish) {
    EXPECT_FALSE(load_interface_texts(QStringList{QStringLiteral("en_GB"), QStringLiteral("xx")}));
    // Both loops walk a whole table, so an entry added to kWindowTexts or kAllTexts is checked
    // with no change here.
    for (const WindowText &entry : kWindowTexts) {
        EXPECT_EQ(window_text(entry.id).toStdString(), entry.english);
    }
    for (const Text text : kAllTexts) {
        EXPECT_STREQ(interface_text(text), AppStrings[text_index(text)]) << text_index(text);
    }
    // ui_text gives the bare words, while interface_text keeps the leading \033c of a centred
    // text, as the catalog tests below show.
    EXPECT_EQ(ui_text(Text::kSourceDirectory), "Source directory");
    EXPECT_TRUE(ui_text_centred(Text::kSourceDirectory));
    EXPECT_FALSE(ui_text_centred(Text::kGenerate));
}

TEST(InterfaceTexts, TheFirstOfTheUsersLanguagesWithTextsWins) {
    struct Case {
        QStringList languages;
        const char *generate;
    };
    // Row three in steps: fr has no catalog, de-CH is served by the German one, so the en after it
    // is never reached. In row four en-GB ends the search before de.
    const Case cases[] = {
        {{"en-US", "de"}, "Generate"},  // English is built in: German comes too late
        {{"en", "de-DE"}, "Generate"},
        {{"fr", "de-CH", "en"}, "Erzeugen"},
        {{"fr", "en-GB", "de"}, "Generate"},
    };
    for (const Case &c : cases) {
        // The result is ignored because it is false for the rows that end in English. Each load
        // also replaces the one before: row four must lose the German of row three.
        load_interface_texts(c.languages);
        EXPECT_STREQ(interface_text(Text::kGenerate), c.generate)
            << c.languages.join(' ').toStdString();
    }
    // The loaded language belongs to the whole process, so a test that changes it goes back to
    // English, or the tests after it would read its texts.
    load_interface_texts(QStringList{QStringLiteral("en")});
}

TEST(InterfaceTexts, APartialCatalogChangesOnlyItsTexts) {
    // tessarine_eo (the tests' own) translates IDs 10 and 34 alone.
    ASSERT_TRUE(load_interface_texts(QStringList{QStringLiteral("eo")}));
    EXPECT_EQ(interface_language().toStdString(), "eo");
    for (const Text text : kAllTexts) {
        const char *english = AppStrings[text_index(text)];
        if (text == Text::kSourceDirectory || text == Text::kGenerate) {
            EXPECT_STRNE(interface_text(text), english) << text_index(text);
        } else {
            EXPECT_STREQ(interface_text(text), english) << text_index(text);
        }
    }
    EXPECT_STREQ(interface_text(Text::kGenerate), "Generi");
    EXPECT_STREQ(interface_text(Text::kSourceDirectory), "\033cFonta dosierujo")
        << "keeps its centring code";
    load_interface_texts(QStringList{QStringLiteral("en")});
    // English has no catalog, so the language is empty here and not "en".
    EXPECT_TRUE(interface_language().isEmpty());
}

TEST(InterfaceTexts, TheCatalogsLanguageIsTheOneFound) {
    ASSERT_TRUE(load_interface_texts(QStringList{QStringLiteral("de-AT")}));
    // Qt's lookup takes tessarine_de for tessarine_de_AT: the language
    // stays the one asked for, which Qt's own catalogs look up alike.
    EXPECT_EQ(interface_language().toStdString(), "de_AT");
    EXPECT_STREQ(interface_text(Text::kSourceDirectory), "\033cQuellverzeichnis");
    load_interface_texts(QStringList{QStringLiteral("en")});
}

TEST_F(WindowTest, TranslatedTextsReachTheWindow) {
    // Loaded before start(), so the window is checked with the texts it opens with, not with a
    // language changed under it.
    ASSERT_TRUE(load_interface_texts(QStringList{QStringLiteral("de")}));
    start();
    EXPECT_EQ(w->OB_GENERATE->text(), "Erzeugen");
    EXPECT_EQ(w->pages->tabText(0), "Hauptseite");
    EXPECT_EQ(w->pages->tabText(2), "HTML-Seite");
    EXPECT_EQ(w->menu.quit->text(), "&Beenden") << "the German mnemonic";
    EXPECT_EQ(w->OB_ALL->text(), "Alle Dateien wählen");
    QAbstractItemModel *files = w->OB_FILELIST->model();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->headerData(1, Qt::Horizontal).toString(), "Größe");
    EXPECT_EQ(w->OB_CHANGE_TYPE->itemText(1), "ShowGirls gallery");
    load_interface_texts(QStringList{QStringLiteral("en")});
}

// The pipe must exist before the first raise(), since SIGTERM left to its default action would end
// the whole test process.
TEST(SignalPipe, TerminationSignalsReachTheEventLoop) {
    SignalPipe pipe;
    QSignalSpy spy(&pipe, &SignalPipe::terminationRequested);
    ::raise(SIGTERM);
    // raise() returns after the handler has run, and wait() counts only what is emitted while it
    // waits. True therefore means that the event loop delivered the request.
    EXPECT_TRUE(spy.wait(2000));
    ::raise(SIGINT);
    EXPECT_TRUE(spy.wait(2000));
}

}  // namespace
