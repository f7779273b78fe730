// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages and the bash completion against the options --help lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli/cli_options.h"

namespace {

// Checks the manual pages and the completion script against the option rows of the text that
// cli_help_text() returns. help_options() parses those rows into names and arguments; one test
// looks for each name, spelled in roff, among the page's tag lines, and another looks for each
// list of choices in the completion script. A third turns the pages' examples back into argument
// lists and passes them to parse_cli_options(), apart from those that read a project or gallery
// file. The helpers share no state, so the tests do not depend on their order.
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
        // Index just past the name, counting the four characters of the row's prefix: in "  --jobs
        // N" it is 4 + 4 = 8.
        const size_t after = 4 + option.name.size();
        // A single space leads to an argument, two or more to the meaning. For a row that ends in
        // one space, line[after + 1] is the null at size(), which std::string lets one read.
        if (after < line.size() && line[after] == ' ' && line[after + 1] != ' ') {
            words >> option.argument;
        }
        options.push_back(option);
    }
    return options;
}

// The tag lines of the page's tagged paragraphs: each line after a ".TP".
std::vector<std::string> entry_tags(const std::string &page) {
    std::vector<std::string> tags;
    std::istringstream lines(page);
    std::string line;
    bool tagFollows = false;
    while (std::getline(lines, line)) {
        // Tested before the flag is renewed below, so a tag is taken from the line after ".TP" and
        // not from ".TP" itself.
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
        // Roff may set a bare "-" as a hyphen, so the page escapes each dash and the search text
        // has to do the same.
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
    // Without this floor, a help layout that help_options() no longer recognises would leave the
    // loop below empty and the test passing.
    ASSERT_GT(options.size(), 10U) << "the help text's option rows were not found";
    const std::string page = read_bytes(TESSARINE_SOURCE_DIR "/data/man/tessarine-cli.1");
    ASSERT_FALSE(page.empty());
    const std::vector<std::string> tags = entry_tags(page);
    for (const HelpOption &option : options) {
        // The closing \fR is part of the text searched for, so the entry of a longer option that
        // begins with the same name does not count for this one.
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

// The command lines of a page's EXAMPLES section: each tessarine-cli line
// of its .nf blocks, continued lines ("\e" at the end) joined, roff's
// escapes undone and split into words as a shell would (double quotes).
std::vector<std::vector<std::string>> example_commands(const std::string &page) {
    std::vector<std::vector<std::string>> commands;
    const size_t section = page.find(".SH EXAMPLES");
    // A page without the section gives an empty stream and so no commands, which the caller
    // reports for that page.
    std::istringstream lines(page.substr(section == std::string::npos ? page.size() : section));
    std::string line;
    std::string command;
    bool literal = false;
    while (std::getline(lines, line) && line.rfind(".SH SEE", 0) != 0) {
        // Stays true from ".nf" until ".fi". The ".nf" line turns it on but is skipped below, as
        // it is markup and not text.
        literal = line == ".nf" || (literal && line != ".fi");
        if (!literal || line == ".nf") {
            continue;
        }
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            const bool escape = line[i] == '\\' && i + 1 < line.size();
            // An escape's two characters become one: "\-" gives "-" and "\e" gives a backslash. A
            // backslash that ends the line has nothing to escape and is kept.
            text += escape ? (line[i + 1] == 'e' ? '\\' : line[i + 1]) : line[i];
            i += escape ? 1 : 0;
        }
        const bool continued = text.size() >= 2 && text.compare(text.size() - 2, 2, " \\") == 0;
        // The space before the backslash is cut with it, so the blanks that begin the next line
        // are what keep the two words apart.
        command += continued ? text.substr(0, text.size() - 2) : text;
        if (continued) {
            continue;
        }
        std::vector<std::string> words;
        std::string word;
        bool quoted = false;
        // Kept apart from word being empty, so that "" yields an empty argument while a run of
        // spaces yields none.
        bool started = false;
        for (char c : command) {
            // Quotes are dropped without ending the word: a"b c"d becomes the one word ab cd.
            if (c == '"') {
                quoted = !quoted;
                started = true;
            } else if (c == ' ' && !quoted) {
                if (started) {
                    words.push_back(word);
                }
                word.clear();
                started = false;
            } else {
                word += c;
                started = true;
            }
        }
        if (started) {
            words.push_back(word);
        }
        // Lines that run something else are dropped, and the program's own name is left out of the
        // argument list.
        if (!words.empty() && words[0] == "tessarine-cli") {
            commands.emplace_back(words.begin() + 1, words.end());
        }
        command.clear();
    }
    return commands;
}

TEST(Manual, EveryExampleIsACommandLineTheProgramTakes) {
    std::vector<std::vector<std::string>> commands;
    for (const char *page : {TESSARINE_SOURCE_DIR "/data/man/tessarine-cli.1",
                             TESSARINE_SOURCE_DIR "/data/man/tessarine.1"}) {
        const std::vector<std::vector<std::string>> found = example_commands(read_bytes(page));
        // Checked page by page, as one page's examples would otherwise hide that the other has
        // none.
        EXPECT_FALSE(found.empty()) << page << ": no tessarine-cli example found";
        commands.insert(commands.end(), found.begin(), found.end());
    }
    std::vector<std::string> known;
    for (const HelpOption &option : help_options()) {
        known.push_back("--" + option.name);
    }
    for (const std::vector<std::string> &arguments : commands) {
        std::string shown;
        bool readsAFile = false;
        for (const std::string &word : arguments) {
            shown += " " + word;
            if (word.rfind("--", 0) == 0) {
                // The whole word must match, so an example has to give an option and its value as
                // two words: "--jobs=2" would not be found in known.
                EXPECT_NE(std::find(known.begin(), known.end(), word), known.end())
                    << word << " in the example tessarine-cli" << shown;
            }
            readsAFile =
                readsAFile || word == "--project" || word == "--gallery" || word == "--list-albums";
        }
        // Those that read a project or gallery file are checked by name
        // only: the files are the reader's own.
        if (!readsAFile) {
            // Fresh for each example, so that no setting carries over from the one before.
            CliOptions options;
            const CliParseResult parsed = parse_cli_options(arguments, options);
            EXPECT_TRUE(parsed.ok) << "tessarine-cli" << shown << ": " << parsed.error;
        }
    }
}

TEST(Completion, EveryChoiceOfTheHelpIsOffered) {
    const std::string script = read_bytes(TESSARINE_SOURCE_DIR "/data/completion/tessarine-cli");
    ASSERT_FALSE(script.empty());
    for (const HelpOption &option : help_options()) {
        if (option.argument.find('|') == std::string::npos) {
            continue;
        }
        // The words to offer; a placeholder such as N (a number) is none.
        std::string words;
        size_t start = 0;
        // The bound includes size() so that the last choice is handled too. For "none|both", of
        // size 9, start goes 0, 5, 10 and the loop ends after "both".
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
        // The line break, the indent and the order of the words are all part of the match. No
        // closing quote is added, so the script may offer more words after these.
        offer += option.name + ")\n            COMPREPLY=($(compgen -W \"" + words;
        EXPECT_NE(script.find(offer), std::string::npos) << "--" << option.name;
    }
}

}  // namespace
