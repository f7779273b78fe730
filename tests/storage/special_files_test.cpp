// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery file reader pointed at files that are no gallery files at
// all: a FIFO (whose open would wait for a writer forever), endless
// devices and a directory. Each is refused at once, as an unreadable file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "gallery_files.h"
#include "storage/storage_load.h"

namespace {

TEST(SpecialFiles, AreRefusedWithoutReadingOrWaiting) {
    ScratchFolder folder;
    const std::string fifo = folder.path() + "/gallery.sg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = folder.path() + "/zero.sg";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string random = folder.path() + "/random.sg";
    std::filesystem::create_symlink("/dev/urandom", random);
    const std::string valid = folder.write("valid.sg", "SGST\n1\n");
    // A stuck read ends the test program instead of hanging it.
    ::alarm(60);
    for (const std::string &path : {fifo, zero, random, folder.path()}) {
        EXPECT_EQ(storage_load(nullptr, path), nullptr) << path;
        auto kept = std::make_unique<Storage>();
        Storage *passed = kept.get();
        EXPECT_EQ(storage_load(std::move(kept), path).get(), passed) << path;
    }
    ::alarm(0);
    EXPECT_NE(storage_load(nullptr, valid), nullptr);
}

}  // namespace
