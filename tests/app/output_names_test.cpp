// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the output names: a project's names that would write
// outside the destination are refused on load with a message while the
// rest applies, and "Generate" refuses such names before any worker starts.
#include <QDir>

#include "app/hooks/hooks.h"
#include "app/widgets/file_requester.h"
#include "app_fixture.h"
#include "settings/project_file.h"

namespace {

// These tests drive the window with a stub worker and compare gadget texts, collected messages and
// the worker count. Loading goes from the menu through a canned requester answer to a project file
// the test has just written. Generating goes through GENERATES_hook, which has to refuse a bad
// name before the worker body runs, so workerRuns stays at zero until the names are usable. Each
// test calls start() before it touches w or app.
class OutputNamesWindowTest : public WindowTest {
  protected:
    // A window whose worker only counts its starts, and whose settings
    // requester picks `project` in the scratch folder.
    void start(const QString &project = QString()) {
        WindowTest::start(
            [this](const GallerySettings &, FileList &, GenerationState &) { ++workerRuns; });
        // The project name is captured by value because the requester is called later, from the
        // load menu entry, when start() has already returned.
        app->settingsFiles.requester = [this, project](const QString &, const QString &, bool,
                                                       RequesterPurpose) {
            return RequesterAnswer{RequesterOutcome::Chosen, scratch.path(), project};
        };
    }
    int workerRuns = 0;
};

}  // namespace

TEST_F(OutputNamesWindowTest, AProjectsRefusedNamesAreNamedAndTheRestIsLoaded) {
    start("hostile.prj");
    ProjectRecord record;
    record.siteTitle = "From the project";
    // Two of the three names climb out of the destination with "..". The picture folder
    // "pics/2004" has a slash too but stays below it, so a slash alone is no ground for refusal.
    record.htmlFileName = "../top.html";
    record.pictureDirectory = "pics/2004";
    record.previewDirectory = "../../x";
    record.destinationDirectory = (scratch.path() + "/out").toStdString();
    ASSERT_TRUE(write_project_file((scratch.path() + "/hostile.prj").toStdString(), record));
    w->menu.load->trigger();

    EXPECT_EQ(gadget<QLineEdit>("OB_TITLE")->text(), "From the project");
    // A refused name leaves the field at the text it had, here "index.html" and "prev", instead of
    // emptying it.
    EXPECT_EQ(gadget<QLineEdit>("OB_FILENAME")->text(), "index.html");
    EXPECT_EQ(gadget<QLineEdit>("OB_PICTUREDIR")->text(), "pics/2004");
    EXPECT_EQ(gadget<QLineEdit>("OB_PREVIEWDIR")->text(), "prev");
    EXPECT_EQ(gadget<PathField>("OB_DSTDIR")->text(), scratch.path() + "/out");
    // Both refused names share a single message, which also names the project file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("hostile.prj"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("index page name \"../top.html\""), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("thumbnail folder \"../../x\""), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("pics/2004"), std::string::npos) << messages[0];
}

TEST_F(OutputNamesWindowTest, AProjectWithUsableNamesShowsNoMessage) {
    start("plain.prj");
    ProjectRecord record;
    record.htmlFileName = "start.html";
    // "./" stands for the destination folder itself and "a/b" for a nested one; both count as
    // usable.
    record.pictureDirectory = "./";
    record.previewDirectory = "a/b";
    ASSERT_TRUE(write_project_file((scratch.path() + "/plain.prj").toStdString(), record));
    w->menu.load->trigger();
    EXPECT_EQ(gadget<QLineEdit>("OB_PREVIEWDIR")->text(), "a/b");
    EXPECT_TRUE(messages.empty());
}

// Also names the run keeps for its own files, whether or not "Only changed
// pictures" is on.
TEST_F(OutputNamesWindowTest, GenerateRefusesNamesThatLeadOutsideOrOverlap) {
    start();
    make_files(scratch.path(), {"a.jpg"});
    listDirectory(scratch.path());
    w->OB_DSTDIR->setText(scratch.path() + "/out");
    // Each case spoils one field and gives the start of the message expected. "./pic/" is compared
    // as a folder, not as text: it equals the picture folder "pic" still standing in the other
    // field.
    const struct {
        const char *gadget;
        const char *value;
        const char *named;
    } cases[] = {
        {"OB_FILENAME", "../top.html", "The index page name \"../top.html\""},
        {"OB_PICTUREDIR", "/tmp/x", "The picture folder \"/tmp/x\""},
        {"OB_PREVIEWDIR", "./pic/", "The thumbnail folder \"./pic/\" is the same folder"},
        {"OB_FILENAME", ".tessarine-manifest",
         "The index page name \".tessarine-manifest\" is the name of the update record"},
        {"OB_PICTUREDIR", ".tessarine-journal",
         "The picture folder \".tessarine-journal\" is the name of the update journal"},
        {"OB_PREVIEWDIR", ".tessarine-tmp-abc123",
         "The thumbnail folder \".tessarine-tmp-abc123\" has the form of the run's temporary"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gadget);
        QLineEdit *field = gadget<QLineEdit>(c.gadget);
        // The good text is put back after each case, so that only one name is bad at a time and
        // the message can be tied to it.
        const QString kept = field->text();
        field->setText(c.value);
        messages.clear();
        app->hooks().GENERATES_hook();
        ASSERT_EQ(messages.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with this text; what follows is left open.
        EXPECT_EQ(messages[0].rfind(c.named, 0), 0u) << messages[0];
        EXPECT_FALSE(app->WI_Conv->isVisible());
        EXPECT_TRUE(w->OB_GENERATE->isEnabled());
        field->setText(kept);
    }
    EXPECT_EQ(workerRuns, 0);
    // The refusal also comes before the destination folder is created.
    EXPECT_FALSE(QDir(scratch.path() + "/out").exists());
    // With the good names back, the same window does start its worker, which shows that the zero
    // above came from the refusals.
    generateAndWait();
    EXPECT_EQ(workerRuns, 1);
}
