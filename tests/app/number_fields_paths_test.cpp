// SPDX-License-Identifier: GPL-3.0-or-later
// The number fields' texts give the same settings whichever way they come
// in: typed into the window, read from a project file, given on the command
// line.
#include <QProgressBar>
#include <QString>
#include <string>
#include <vector>

#include "app/run_bridge/configuration.h"
#include "app_fixture.h"
#include "cli/cli_options.h"
#include "settings/project_file.h"
#include "settings/project_settings.h"

namespace {

// The settings the number fields set.
struct NumberSettings {
    int previewWidth, previewHeight, width, height, columns;
    bool operator==(const NumberSettings &) const = default;
};

NumberSettings numbers_of(const GallerySettings &s) {
    return {s.tPreviewWidth, s.tPreviewHeight, s.tWidth, s.tHeight, s.picsColumns};
}

std::ostream &operator<<(std::ostream &out, const NumberSettings &n) {
    return out << n.previewWidth << "/" << n.previewHeight << " " << n.width << "/" << n.height
               << " columns " << n.columns;
}

// Texts the window's number fields can hold (digits only, within their
// length), so that all three ways can carry them.
struct Case {
    const char *text;
    int size;     // what a size field makes of it
    int columns;  // what the columns field makes of it
};
const Case kCases[] = {
    {"", 10, 1},
    {"0", 10, 1},
    {"000", 10, 1},
    {"1", 1, 1},
    {"0042", 42, 42},
    {"640", 640, 640},
    {"2147483647", 2147483647, 2147483647},
    {"2147483648", 2147483647, 2147483647},
    {"99999999999999999999999999999999", 2147483647, 2147483647},
};

}  // namespace

class NumberFieldPaths : public WindowTest {
  protected:
    NumberSettings through_window(const std::string &text) {
        const QString shown = QString::fromStdString(text);
        for (QLineEdit *field :
             {w->OB_PREVIEWWIDTH, w->OB_PREVIEWHEIGHT, w->OB_WIDTH, w->OB_HEIGHT, w->OB_COLUMNS}) {
            field->setText(shown);
        }
        GallerySettings settings;
        getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
        return numbers_of(settings);
    }

    NumberSettings through_project_file(const std::string &text) {
        ProjectRecord record;
        record.previewWidth = text;
        record.previewHeight = text;
        record.width = text;
        record.height = text;
        record.picturesInColumn = text;
        const std::string path = scratch.filePath("numbers.tpj").toStdString();
        EXPECT_TRUE(write_project_file(path, record));
        const std::optional<ProjectRecord> read = read_project_file(path);
        EXPECT_TRUE(read.has_value()) << text;
        return numbers_of(settings_from_project(read.value_or(ProjectRecord{}), GallerySettings{}));
    }

    NumberSettings through_command_line(const std::string &text) {
        CliOptions options;
        const CliParseResult result =
            parse_cli_options({"--thumb-width=" + text, "--thumb-height=" + text, "--width=" + text,
                               "--height=" + text, "--columns=" + text,
                               scratch.path().toStdString(), scratch.filePath("out").toStdString()},
                              options);
        EXPECT_TRUE(result.ok) << result.error;
        return numbers_of(options.settings);
    }
};

TEST_F(NumberFieldPaths, TheWindowAProjectFileAndTheCommandLineCorrectAlike) {
    start();
    for (const Case &c : kCases) {
        const NumberSettings expected{c.size, c.size, c.size, c.size, c.columns};
        EXPECT_EQ(through_window(c.text), expected) << "window, \"" << c.text << "\"";
        EXPECT_EQ(through_project_file(c.text), expected) << "project, \"" << c.text << "\"";
        EXPECT_EQ(through_command_line(c.text), expected) << "command line, \"" << c.text << "\"";
    }
}

// Rows per page are not kept in a project file: the window and the command
// line raise a page of no rows alike.
TEST_F(NumberFieldPaths, RowsPerPageFromTheWindowAndTheCommandLine) {
    start();
    for (const Case &c : kCases) {
        w->OB_ColumnsOnPage->setText(QString::fromStdString(c.text));
        GallerySettings fromWindow;
        getConfiguration(*w, *app->WI_Conv->OB_Progress, fromWindow);
        CliOptions options;
        ASSERT_TRUE(
            parse_cli_options({std::string("--rows=") + c.text, scratch.path().toStdString(),
                               scratch.filePath("out").toStdString()},
                              options)
                .ok);
        EXPECT_EQ(fromWindow.tColumnsOnPage, c.columns) << "window, \"" << c.text << "\"";
        EXPECT_EQ(options.settings.tColumnsOnPage, c.columns)
            << "command line, \"" << c.text << "\"";
    }
}
