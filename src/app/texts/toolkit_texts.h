// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own catalogs, so its dialogs and standard buttons speak the window's language.
#pragma once

#include <QString>

// Installs Qt's catalog for `language` ("de", "de_AT": qtbase_de_AT.qm,
// else qtbase_de.qm from Qt's translations folder) on the running
// application, replacing one installed before. An empty language, or one
// Qt has no catalog for, leaves Qt's English. Returns true when a catalog
// was installed. Needs a QCoreApplication.
bool load_toolkit_texts(const QString &language);
