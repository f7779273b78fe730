// Saving the colours to the preferences file and loading them at start-up.
#include "preferences.h"

#include <QDir>
#include <QStandardPaths>

#include "main_window.h"
#include "window_files.h"

namespace {

// Carries the four adjuster colours between the main window and one file in the application's
// configuration folder. Saving and loading both ask preferencesFilePath for the path, so a load
// looks where the last save wrote.
void setComponents(ColorAdjuster *adjuster, const AdjusterColor &color) {
    adjuster->setRed(color.red);
    adjuster->setGreen(color.green);
    adjuster->setBlue(color.blue);
}

}  // namespace

QString preferencesFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QLatin1String(kPreferencesFileName));
}

PreferencesRecord preferencesFromWindow(const MainWindow &w) {
    // The braces fill the record by position: background, text, link, visited link, the pairing
    // loadCfg uses on the way back.
    return {w.OB_RGB->color(), w.OB_TRGB->color(), w.OB_LRGB->color(), w.OB_VLRGB->color()};
}

void saveCfg(const MainWindow &window) {
    const QString path = preferencesFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    writePreferencesFile(localPath(path), preferencesFromWindow(window));
}

bool loadCfg(MainWindow &w) {
    const auto record = readPreferencesFile(localPath(preferencesFilePath()));
    if (!record) {
        // Without a record the adjusters keep the colours they have.
        return false;
    }
    setComponents(w.OB_RGB, record->background);
    setComponents(w.OB_TRGB, record->text);
    setComponents(w.OB_LRGB, record->link);
    setComponents(w.OB_VLRGB, record->visitedLink);
    return true;
}
