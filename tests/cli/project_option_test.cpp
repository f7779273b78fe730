// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli --project: the project's settings, overriding options, and its selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli/cli_options.h"
#include "cli/cli_project.h"
#include "cli/cli_run.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "settings/project_file.h"

namespace {

// Checks how a saved project feeds a command-line run. Before each test a project record with
// deliberately awkward values is written to a temporary folder; parse() then reads it back through
// --project into options_, which the tests inspect or hand on to the file selection and to a whole
// gallery run. The source folder is only named in the project, so tests that list or run it create
// it first. The expected values in the tests depend on the record set up here.
class ProjectOption : public ::testing::Test {
  protected:
    void SetUp() override {
        project_.siteTitle = "From the project";
        project_.sourceDirectory = folder_.file("source");
        project_.destinationDirectory = folder_.file("out");
        project_.picturesInColumn = "0";  // corrected to 1 as the window does
        project_.scaleMode = 4;
        project_.scale = 9;  // no such label: the default stays
        project_.colors.background = {0x80808080u, 0xFFFFFFFFu, 0u};
        // Out of order and partly out of range on purpose: of four files, counted from 0, only
        // positions 3 and 1 exist.
        project_.selection = {3, 1, 9, -1};
        // A fatal failure here keeps the test body from running without its project.
        ASSERT_TRUE(write_project_file(path_, project_));
    }
    CliParseResult parse(const std::vector<std::string> &arguments) {
        return parse_cli_options(arguments, options_);
    }

    // Must stay declared before path_, whose initializer calls folder_.file().
    TempFolder folder_;
    std::string path_ = folder_.file("gallery.project");
    ProjectRecord project_;
    CliOptions options_;
};

}  // namespace

TEST_F(ProjectOption, TheProjectGivesStartingValuesAndOptionsOverrideThem) {
    // An option before --project overrides it too: the project is the start.
    ASSERT_TRUE(parse({"--title", "Mine", "--project", path_, "--filter=box"}).ok);
    const GallerySettings &s = options_.settings;
    EXPECT_EQ(s.tSiteTitle, "Mine");
    EXPECT_EQ(s.scaleMode, ResizeFilter::kBox);
    EXPECT_EQ(s.tSrcName, folder_.file("source"));
    EXPECT_EQ(s.tDstName, folder_.file("out"));
    EXPECT_EQ(s.picsColumns, 1);
    EXPECT_EQ(s.tScale, PictureScale::kNone);
    // The stored red is 0x80808080, yet 0x7F is expected: the conversion is not just taking the
    // top byte, which would give 0x80.
    EXPECT_EQ(s.col1.red, 0x7F);
    EXPECT_EQ(s.col1.green, 0xFF);
    EXPECT_EQ(s.col4.red, 0xFF);  // not in this project: the default
    ASSERT_TRUE(options_.projectSelection.has_value());
    // Parsing keeps the positions as saved, 9 and -1 included; they drop out only when matched
    // against a listing.
    EXPECT_EQ(*options_.projectSelection, project_.selection);
}

TEST_F(ProjectOption, PositionalsReplaceTheProjectsDirectories) {
    ASSERT_TRUE(parse({"--project=" + path_, "src", "dst"}).ok);
    EXPECT_EQ(options_.settings.tSrcName, "src");
    EXPECT_EQ(options_.settings.tDstName, "dst");
    // Mode 4 of the project, seen here because no --filter overrides it.
    EXPECT_EQ(options_.settings.scaleMode, ResizeFilter::kLanczos);
}

TEST_F(ProjectOption, UsageErrors) {
    // A lone positional is refused even though the project names both directories.
    EXPECT_FALSE(parse({"--project", path_, "only-source"}).ok);
    EXPECT_FALSE(parse({"--project", path_, "--album", "3"}).ok);  // no --gallery
    const CliParseResult missing = parse({"--project", folder_.file("absent")});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("--project"), std::string::npos);
    // Overwrites the good project with a file of another kind, so checks that need a readable
    // project belong above.
    write_bytes(path_, "TESSARINE_COLORS\n1\n");
    EXPECT_FALSE(parse({"--project", path_}).ok);
    EXPECT_FALSE(parse({}).ok);  // without a project both stay required
}

TEST_F(ProjectOption, TheSelectionPicksFilesByPositionInListingOrder) {
    const std::string source = folder_.file("source");
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(source + "/sub");  // not listed
    // Listing order: a.jpg, B.jpg, c.jpg, d.jpg.
    for (const char *name : {"c.jpg", "a.jpg", "d.jpg", "B.jpg"}) {
        write_bytes(source + "/" + name, name);
    }
    ASSERT_TRUE(parse({"--project", path_}).ok);
    // Positions 3 and 1 pick d.jpg and B.jpg, and the result follows the listing, not the saved
    // order. The listing ignores case: in plain byte order B.jpg would come first and position 1
    // would be a.jpg.
    const FileListSource chosen = select_by_position(directory_source(options_.settings.tSrcName),
                                                     *options_.projectSelection);
    std::vector<std::string> names;
    for (const SelectedFile &file : chosen.selected) {
        names.push_back(file.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B.jpg", "d.jpg"}));
    // A project saved with no selection (N = 0) selects nothing.
    EXPECT_TRUE(select_by_position(directory_source(source), {}).selected.empty());
}

TEST_F(ProjectOption, ARunWritesOnlyTheSelectedPictures) {
    const std::string source = folder_.file("source");
    std::filesystem::create_directory(source);
    const std::vector<unsigned char> pixels(4 * 4 * 3, 0x80);
    for (const char *name : {"c.jpg", "a.jpg", "d.jpg", "B.jpg"}) {
        // Real JPEGs this time, since the run has to decode what it selects.
        ASSERT_EQ(write_JPEG_file(pixels.data(), (source + "/" + name).c_str(), 90, 4, 4),
                  std::nullopt);
    }
    ASSERT_TRUE(parse({"--project", path_, "--quiet"}).ok);
    StopTarget stop;
    ASSERT_EQ(run_gallery(options_, false, stop), kExitWritten);
    std::vector<std::string> pictures;
    for (const auto &name : names_in(folder_.path() / "out" / "pic")) {
        // Leaves out the picture pages in the same folder, whose names end in .jpg.html.
        if (name.ends_with(".jpg")) {
            pictures.push_back(name);
        }
    }
    // Sorted so that the comparison does not depend on the order of names_in().
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"B.jpg", "d.jpg"}));
    const std::string index = read_bytes(folder_.file("out/index.html"));
    EXPECT_NE(index.find("From the project"), std::string::npos);
    // The project's background after conversion: red 0x7F, green 0xFF, blue 0.
    EXPECT_NE(index.find("bgcolor=\"#7fff00\""), std::string::npos);
}
