// Parses the window program's options with Qt's parser (its texts come from Qt's catalog).
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

#include "app_identity.h"

// Looks at the options twice: first by comparing the raw arguments, which needs no application
// object, then with Qt's parser, which does.
bool asks_for_information(int argc, char **argv) {
    static const char *const informative[] = {"-h",         "--help", "-?",
                                              "--help-all", "-v",     "--version"};
    for (int i = 1; i < argc; ++i) {
        for (const char *option : informative) {
            // Only whole arguments match, so a combined "-hv" does not count.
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
    // The options these two calls add are the ones asks_for_information lists, so keep both in
    // step.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
}
