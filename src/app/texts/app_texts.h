// SPDX-License-Identifier: GPL-3.0-or-later
// The interface texts as the window shows them: catalog lookup and label helpers.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <iterator>

#include "gallery/interface_texts.h"

// Fills localeptr from the first catalog found for `languages` (Qt
// id-based .qm files named tessarine_<language>, message IDs
// "tessarine_<string ID>"), each missing ID falling back to the built-in
// English text. English among `languages` ends the search: a language
// listed after it is not used. Without a catalog every entry is the English one. Returns
// true when a catalog was found. Safe to call again (tests do).
bool load_interface_texts(const QStringList &languages);

// The same for the user's interface languages (QLocale::uiLanguages()).
bool load_interface_texts();

// The language of the catalog the last load found, as it was asked for
// ("de_AT", "de"), or empty when the texts are the built-in English ones.
QString interface_language();

// The shown text of `text` without its centring code.
QString ui_text(Text text);

// True when `text` asks to be shown centred.
bool ui_text_centred(Text text);

// The Qt message ID of `text` in the catalogs: "tessarine_<string ID>".
QString catalog_id(Text text);

// Texts of the window beyond the table: the file list's column titles, the
// colour button's tip, and the mnemonic letter of each menu title and item
// ("tessarine_window_key_<string ID of the text it marks>"; each language
// picks its own). They come from the same catalogs, under the message IDs
// of kWindowTexts, with the English there as the fallback.
// X(name, catalog message ID, English) for each of them.
// clang-format off
#define TESSARINE_WINDOW_TEXTS(X) \
    X(kNameColumn, "tessarine_window_name_column", "Name") \
    X(kSizeColumn, "tessarine_window_size_column", "Size") \
    X(kDateColumn, "tessarine_window_date_column", "Date") \
    X(kChooseColor, "tessarine_window_choose_colour", "Choose a colour") \
    X(kProjectKey, "tessarine_window_key_0", "P") \
    X(kConfigurationKey, "tessarine_window_key_65", "C") \
    X(kLoadKey, "tessarine_window_key_66", "L") \
    X(kSaveAsKey, "tessarine_window_key_67", "S") \
    X(kLoadColorsKey, "tessarine_window_key_77", "C") \
    X(kSaveColorsKey, "tessarine_window_key_78", "v") \
    X(kAboutKey, "tessarine_window_key_1", "A") \
    X(kAboutToolkitKey, "tessarine_window_key_2", "t") \
    X(kQuitKey, "tessarine_window_key_3", "Q") \
    X(kSaveKey, "tessarine_window_key_59", "S")
// clang-format on

// A text of the window by name; its value is its place in kWindowTexts.
enum class WindowTextId : int {
#define TESSARINE_WINDOW_TEXT_ID(name, catalog, english) name,
    TESSARINE_WINDOW_TEXTS(TESSARINE_WINDOW_TEXT_ID)
#undef TESSARINE_WINDOW_TEXT_ID
};

// One text of the window: its name, catalog message ID and English.
struct WindowText {
    WindowTextId id;
    const char *catalogId;
    const char *english;
};

inline constexpr WindowText kWindowTexts[] = {
#define TESSARINE_WINDOW_TEXT_ENTRY(name, catalog, english) {WindowTextId::name, catalog, english},
    TESSARINE_WINDOW_TEXTS(TESSARINE_WINDOW_TEXT_ENTRY)
#undef TESSARINE_WINDOW_TEXT_ENTRY
};
inline constexpr int kWindowTextCount = static_cast<int>(std::size(kWindowTexts));

// The text of `id` in the language the last load found.
QString window_text(WindowTextId id);
