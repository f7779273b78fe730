// SPDX-License-Identifier: GPL-3.0-or-later
// The option list of --help: meanings and defaults each in one column.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace {

// Checks the layout of the help text: how wide its option lines are and where meanings and
// defaults begin. This helper returns the lines after the "Options:" heading, to the end of the
// text; the heading is left out because the flag is set only after the push. One test gathers the
// columns found in those lines into sets, the other compares two rows directly.
std::vector<std::string> option_lines() {
    std::istringstream text(cli_help_text());
    std::vector<std::string> lines;
    std::string line;
    bool inOptions = false;
    while (std::getline(text, line)) {
        if (inOptions) {
            lines.push_back(line);
        }
        inOptions = inOptions || line == "Options:";
    }
    return lines;
}

TEST(HelpLayout, MeaningsAndDefaultsStandInColumns) {
    const std::vector<std::string> lines = option_lines();
    ASSERT_FALSE(lines.empty());
    std::set<size_t> meaningColumns;
    std::set<size_t> defaultColumns;
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        EXPECT_LE(line.size(), 79U);
        const bool optionRow = line.rfind("  --", 0) == 0;
        // An option row is searched from 2, past its indent, so the gap is the one after the
        // option; a continuation line's gap is its own indent.
        const size_t gap = line.find("  ", optionRow ? 2 : 0);
        if (gap == std::string::npos) {
            EXPECT_TRUE(optionRow) << "a continuation line holds a meaning";
            continue;  // an option too wide for its column: the meaning follows below
        }
        meaningColumns.insert(line.find_first_not_of(' ', gap));
        const size_t open = line.rfind("  (");
        // The bracket must open beyond the first gap, so one that directly follows that gap is not
        // taken for a default.
        if (line.back() == ')' && open != std::string::npos && open + 2 > gap + 2) {
            defaultColumns.insert(open + 2);
        }
    }
    // A size of exactly 1 also fails when no column was collected.
    EXPECT_EQ(meaningColumns.size(), 1U) << "meanings start in different columns";
    EXPECT_EQ(defaultColumns.size(), 1U) << "defaults start in different columns";
}

TEST(HelpLayout, TheMenuDefaultIsInColumn) {
    const std::string help = cli_help_text();
    const size_t menu = help.find("  --menu ");
    const size_t title = help.find("  --title ");
    ASSERT_NE(menu, std::string::npos);
    ASSERT_NE(title, std::string::npos);
    const size_t menuDefault = help.find("(top)", menu) - menu;
    const size_t titleDefault = help.find("(Tessarine Gallery)", title) - title;
    EXPECT_EQ(menuDefault, titleDefault);
}

}  // namespace
