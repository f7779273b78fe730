// SPDX-License-Identifier: GPL-3.0-or-later
// The project, colour and preferences readers pointed at files that are no
// settings files: a FIFO (whose open would wait for a writer forever),
// endless devices and a directory. Each reads as a file that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/color_file.h"
#include "settings/preferences_file.h"
#include "settings/project_file.h"
#include "temp_folder.h"

namespace {

TEST(SpecialFiles, AreRefusedWithoutReadingOrWaiting) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("zero"));
    std::filesystem::create_symlink("/dev/urandom", folder.file("random"));
    // A stuck read ends the test program instead of hanging it.
    ::alarm(60);
    for (const std::string &path :
         {fifo, folder.file("zero"), folder.file("random"), folder.path().string()}) {
        EXPECT_FALSE(read_project_file(path).has_value()) << path;
        EXPECT_FALSE(read_color_file(path).has_value()) << path;
        EXPECT_FALSE(read_preferences_file(path).has_value()) << path;
    }
    ::alarm(0);
}

}  // namespace
