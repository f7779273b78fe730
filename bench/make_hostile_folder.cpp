// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a folder of hostile picture files (every kind the tests try, at
// the sizes of the attacks) for bench/hostile_folder.sh, or with --grids
// the HEIF grids of bench/heif_grids.sh.
//
//   make_hostile_folder [--grids] FOLDER [COPIES]      (default: 2 of each)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../tests/picture/hostile_files.h"

int main(int argc, char **argv) {
    const bool grids = argc > 1 && std::strcmp(argv[1], "--grids") == 0;
    argc -= grids ? 1 : 0;
    argv += grids ? 1 : 0;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_hostile_folder [--grids] FOLDER [COPIES]\n");
        return 2;
    }
    const int copies = std::max(argc == 3 ? std::atoi(argv[2]) : 2, 1);
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    int written = 0;
    for (const HostileFile &file : grids ? heif_grid_files(copies) : hostile_folder_files(copies)) {
        if (!write_hostile_file(argv[1], file)) {
            std::fprintf(stderr, "make_hostile_folder: cannot write %s\n", file.name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d hostile files in %s\n", written, argv[1]);
    return 0;
}
