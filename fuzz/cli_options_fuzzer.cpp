// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the command line of tessarine-cli: any arguments parse without a
// fault, and accepted ones give settings the worker can rely on: sizes and
// colours in range, and output names that keep inside the destination.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "settings/output_name_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Arguments separated by zero bytes, as the kernel hands them over.
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    // Options naming files to read are left out: they would read whatever
    // file the input names, which the readers' own targets cover.
    for (std::string &argument : arguments) {
        for (const char *reads : {"proj", "gall", "list"}) {
            if (argument.find(reads) != std::string::npos) {
                argument.assign(1, 'x');
            }
        }
    }
    CliOptions options;
    const CliParseResult result = parse_cli_options(arguments, options);
    if (!result.ok) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    // --help and --version end the program before any run, so the values
    // beside them are never checked or used.
    if (options.help || options.version) {
        return 0;
    }
    const GallerySettings &s = options.settings;
    if (check_output_names(s)) {
        std::abort();
    }
    if (s.tPreviewWidth < 1 || s.tPreviewHeight < 1 || s.tWidth < 1 || s.tHeight < 1 ||
        s.picsColumns < 1 || s.tColumnsOnPage < 1) {
        std::abort();
    }
    for (const ColorTriple &color : {s.col1, s.col2, s.col3, s.col4}) {
        for (const int level : {color.red, color.green, color.blue}) {
            if (level < 0 || level > 255) {
                std::abort();
            }
        }
    }
    return 0;
}
