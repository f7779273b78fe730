// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a folder of hostile picture files (every kind the tests try, at
// the sizes of the attacks) for bench/hostile_folder.sh.
//
//   make_hostile_folder FOLDER [COPIES]      (default: 2 of each)
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../tests/picture/hostile_files.h"

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_hostile_folder FOLDER [COPIES]\n");
        return 2;
    }
    const int copies = argc == 3 ? std::atoi(argv[2]) : 2;
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    int written = 0;
    for (const HostileFile &file : hostile_folder_files(copies < 1 ? 1 : copies)) {
        if (!write_hostile_file(argv[1], file)) {
            std::fprintf(stderr, "make_hostile_folder: cannot write %s\n", file.name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d hostile files in %s\n", written, argv[1]);
    return 0;
}
