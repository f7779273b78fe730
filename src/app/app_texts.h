// The interface texts as the window shows them: catalog lookup and label helpers.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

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

// Texts of the window beyond the table: the file list's column titles and
// the colour button's tip. They come from the same catalogs, under the
// message IDs of kWindowTexts, with the English there as the fallback.
enum WindowTextId : int {
    kNameColumnText,
    kSizeColumnText,
    kDateColumnText,
    kChooseColourText,
    kWindowTextCount
};

struct WindowText {
    const char *catalogId;
    const char *english;
};
extern const WindowText kWindowTexts[kWindowTextCount];

// The text of `id` in the language the last load found.
QString window_text(WindowTextId id);
