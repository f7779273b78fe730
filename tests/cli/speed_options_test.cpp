// SPDX-License-Identifier: GPL-3.0-or-later
// The options that choose how fast a run goes and what it may hold: --jobs,
// --fast-thumbnails and --memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

// Runs argument lists through parse_cli_options and checks the outcome, the stored value and the
// opening of the error text. The two number options share a pattern: a table holds arguments and
// expected result, and a new CliOptions per row keeps one row's value from reaching the next. The
// switch is tried absent, present and with a value attached. Each test ends by looking for its
// option in the help text.
TEST(SpeedOptions, JobsTakesACountOfOneOrMore) {
    const struct {
        std::vector<std::string> arguments;
        bool ok;
        int jobs;
    } cases[] = {
        {{"SRC", "DST"}, true, 0},
        {{"--jobs", "1", "SRC", "DST"}, true, 1},
        {{"--jobs=12", "SRC", "DST"}, true, 12},
        {{"--jobs", "0", "SRC", "DST"}, false, 0},
        {{"--jobs", "-2", "SRC", "DST"}, false, 0},
        {{"--jobs", "4x", "SRC", "DST"}, false, 0},
        {{"--jobs", "99999", "SRC", "DST"}, false, 0},
        {{"SRC", "DST", "--jobs"}, false, 0},
    };
    for (const auto &c : cases) {
        // The trace reads the first two arguments, so a row needs at least two.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        CliOptions options;
        const CliParseResult result = parse_cli_options(c.arguments, options);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.ok) {
            // Without --jobs the field stays 0, a number the option itself refuses, so 0 can only
            // mean that no count was given.
            EXPECT_EQ(options.jobs, c.jobs);
        } else {
            // rfind with position 0 can match only at the start, so a result of 0 means the
            // message opens with the option's name.
            EXPECT_EQ(result.error.rfind("--jobs", 0), 0u) << result.error;
        }
    }
    EXPECT_NE(cli_help_text().find("--jobs N"), std::string::npos);
}

TEST(SpeedOptions, FastThumbnailsIsOffUnlessAsked) {
    CliOptions plain;
    ASSERT_TRUE(parse_cli_options({"SRC", "DST"}, plain).ok);
    EXPECT_FALSE(plain.settings.fastThumbnails);
    CliOptions fast;
    ASSERT_TRUE(parse_cli_options({"--fast-thumbnails", "SRC", "DST"}, fast).ok);
    EXPECT_TRUE(fast.settings.fastThumbnails);
    // The option is a plain switch: attaching even an agreeing value makes the parse fail.
    CliOptions valued;
    EXPECT_FALSE(parse_cli_options({"--fast-thumbnails=yes", "SRC", "DST"}, valued).ok);
    EXPECT_NE(cli_help_text().find("--fast-thumbnails"), std::string::npos);
}

TEST(SpeedOptions, MemoryTakesMegabytesOfOneOrMore) {
    const struct {
        std::vector<std::string> arguments;
        bool ok;
        // Megabytes become bytes by a shift of 20: 512 gives 536,870,912. The largest accepted
        // number, 999999999, gives 1,048,575,998,951,424, which needs the 64-bit type and the ULL
        // literals.
        uint64_t bytes;
    } cases[] = {
        {{"SRC", "DST"}, true, 0},
        {{"--memory", "512", "SRC", "DST"}, true, 512ULL << 20},
        {{"--memory=1", "SRC", "DST"}, true, 1ULL << 20},
        {{"--memory", "999999999", "SRC", "DST"}, true, 999999999ULL << 20},
        {{"--memory", "0", "SRC", "DST"}, false, 0},
        {{"--memory", "-5", "SRC", "DST"}, false, 0},
        {{"--memory", "2G", "SRC", "DST"}, false, 0},
        {{"--memory", "1000000000", "SRC", "DST"}, false, 0},
        {{"--memory=", "SRC", "DST"}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        CliOptions options;
        const CliParseResult result = parse_cli_options(c.arguments, options);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(options.memoryBudget, c.bytes);
        } else {
            EXPECT_EQ(result.error.rfind("--memory", 0), 0u) << result.error;
        }
    }
    EXPECT_NE(cli_help_text().find("--memory MB"), std::string::npos);
}
