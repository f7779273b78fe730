// SPDX-License-Identifier: GPL-3.0-or-later
// "Only changed pictures": off by default, read into the settings, kept in
// the state store; the record it keeps never shows in the list, and an
// update without one says how many files are not its own.
#include <QCheckBox>
#include <QDir>
#include <QFile>

#include "app/run_bridge/configuration.h"
#include "app_fixture.h"

namespace {

TEST_F(WindowTest, OnlyChangedPicturesIsAStoredPreference) {
    start();
    QCheckBox *box = gadget<QCheckBox>("OB_UPDATE");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Only changed pictures");
    EXPECT_FALSE(box->isChecked());

    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_FALSE(settings.update);
    box->setChecked(true);
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_TRUE(settings.update);

    const auto store = open_state_store();
    save_gadget_state(*w, *store);
    EXPECT_TRUE(store->value("34").toBool());
    box->setChecked(false);
    restore_gadget_state(*w, *store);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(WindowTest, AnUpdateIntoTheSourceKeepsItsRecordOutOfTheList) {
    start();
    const QString folder = scratch.path();
    make_files(folder, {"a.txt", "b.txt"});
    // A thumbnail of an older run that left no record.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("prev")));
    make_files(folder + QStringLiteral("/prev"), {"old.jpg"});
    listDirectory(folder);
    w->OB_DSTDIR->setText(folder);
    gadget<QCheckBox>("OB_UPDATE")->setChecked(true);
    generateAndWait();
    ASSERT_EQ(runEnds.size(), 1u);
    EXPECT_NE(runEnds[0].first.find("1 files in the output folders were not written by this run"),
              std::string::npos)
        << runEnds[0].first;
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.tessarine-manifest")));

    listDirectory(QString());
    listDirectory(folder);
    // a.txt, b.txt and the index page; never the record.
    EXPECT_EQ(w->OB_FILELIST->entryCount(), 3);
    w->OB_FILELIST->selectAllEntries();
    for (const SelectedFile &file : w->OB_FILELIST->selectedFiles()) {
        EXPECT_NE(file.name, ".tessarine-manifest");
    }
}

}  // namespace
