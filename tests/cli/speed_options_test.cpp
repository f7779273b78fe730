// The options that choose how fast a run goes: --jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"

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
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        CliOptions options;
        const CliParseResult result = parse_cli_options(c.arguments, options);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(options.jobs, c.jobs);
        } else {
            EXPECT_EQ(result.error.rfind("--jobs", 0), 0u) << result.error;
        }
    }
    EXPECT_NE(cli_help_text().find("--jobs N"), std::string::npos);
}
