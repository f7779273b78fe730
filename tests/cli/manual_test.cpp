// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash completion against the options --help lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace {

struct HelpOption {
    std::string name;      // "thumb-text"
    std::string argument;  // "none|filename|comment|both", "N" or ""
};

// Every option row of the help text ("  --name ARGUMENT  meaning").
std::vector<HelpOption> help_options() {
    std::vector<HelpOption> options;
    std::istringstream lines(cli_help_text());
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  --", 0) != 0) {
            continue;
        }
        std::istringstream words(line.substr(4));
        HelpOption option;
        words >> option.name;
        const size_t after = 4 + option.name.size();
        if (after < line.size() && line[after] == ' ' && line[after + 1] != ' ') {
            words >> option.argument;
        }
        options.push_back(option);
    }
    return options;
}

std::string read_text(const std::string &path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tag lines of the page's tagged paragraphs: each line after a ".TP".
std::vector<std::string> entry_tags(const std::string &page) {
    std::vector<std::string> tags;
    std::istringstream lines(page);
    std::string line;
    bool tagFollows = false;
    while (std::getline(lines, line)) {
        if (tagFollows) {
            tags.push_back(line);
        }
        tagFollows = line == ".TP";
    }
    return tags;
}

// The option as the page writes it in roff: \fB\-\-thumb\-text\fR.
std::string roff_option(const std::string &name) {
    std::string escaped = "\\fB\\-\\-";
    for (char c : name) {
        if (c == '-') {
            escaped += "\\-";
        } else {
            escaped += c;
        }
    }
    return escaped + "\\fR";
}

TEST(Manual, EveryHelpOptionHasAnEntry) {
    const std::vector<HelpOption> options = help_options();
    ASSERT_GT(options.size(), 10U) << "the help text's option rows were not found";
    const std::string page = read_text(TESSARINE_SOURCE_DIR "/data/man/tessarine-cli.1");
    ASSERT_FALSE(page.empty());
    const std::vector<std::string> tags = entry_tags(page);
    for (const HelpOption &option : options) {
        const std::string written = roff_option(option.name);
        bool entered = false;
        for (const std::string &tag : tags) {
            entered = entered || tag.find(written) != std::string::npos;
        }
        EXPECT_TRUE(entered) << "--" << option.name << " has no entry in data/man/tessarine-cli.1";
    }
    for (const char *section :
         {".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"}) {
        EXPECT_NE(page.find(section), std::string::npos) << section;
    }
}

TEST(Completion, EveryChoiceOfTheHelpIsOffered) {
    const std::string script = read_text(TESSARINE_SOURCE_DIR "/data/completion/tessarine-cli");
    ASSERT_FALSE(script.empty());
    for (const HelpOption &option : help_options()) {
        if (option.argument.find('|') == std::string::npos) {
            continue;
        }
        // The words to offer; a placeholder such as N (a number) is none.
        std::string words;
        size_t start = 0;
        while (start <= option.argument.size()) {
            size_t end = option.argument.find('|', start);
            end = end == std::string::npos ? option.argument.size() : end;
            const std::string word = option.argument.substr(start, end - start);
            if (word.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
                words += (words.empty() ? "" : " ") + word;
            }
            start = end + 1;
        }
        // Built by appending: GCC 12 misreads "--" + name (-Wrestrict).
        std::string offer(2, '-');
        offer += option.name + ")\n            COMPREPLY=($(compgen -W \"" + words;
        EXPECT_NE(script.find(offer), std::string::npos) << "--" << option.name;
    }
}

}  // namespace
