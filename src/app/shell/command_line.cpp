// SPDX-License-Identifier: GPL-3.0-or-later
// Parses the window program's options with Qt's parser (its texts come from Qt's catalog).
#include "app/shell/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/texts/app_identity.h"
#include "file/licence_notice.h"

bool asks_for_information(int argc, char **argv) {
    static const char *const informative[] = {"-h",         "--help", "-?",
                                              "--help-all", "-v",     "--version"};
    for (int i = 1; i < argc; ++i) {
        for (const char *option : informative) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

void read_command_line(const QCoreApplication &application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(kAppDescription));
    parser.addHelpOption();
    // Qt's own version option prints only the name and number; ours says
    // the licence too, as the CLI does.
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("QCommandLineParser", "Displays version information."));
    parser.addOption(version);
    parser.process(application);
    if (parser.isSet(version)) {
        std::fputs(licence_notice(kAppBaseName).c_str(), stdout);
        std::exit(0);
    }
}
