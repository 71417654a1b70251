/*
 * Runs a table of argument lists through the two parsers of the command line and compares both
 * answers for each row, so a line accepted by one is also shown to be refused by the other. The
 * fixed usage text is checked at the end.
 */
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace SparrowickDemoHost {
namespace {

TEST(DemoHostCommandLine, TheWorkerLineNamesADescriptorAndOnlyABareDesktopFlagIsTheWindow) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> descriptor;
        bool desktop = false;
    };
    // A row without a third value expects `isDesktop` to be false. Descriptor 3 is the lowest
    // accepted, as 2 is standard error; "+3" and "3x" show that the whole text must be plain
    // digits, and 99999999999 does not fit a 32-bit int.
    const Case cases[] = {
        {{"--desktop"}, std::nullopt, true},
        {{"--desktop", "--desktop"}, std::nullopt},
        {{"--Desktop"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "3"}, 3},
        {{"--noUI", "rskill-worker", "--fd", "17"}, 17},
        {{}, std::nullopt},
        {{"--stdio"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "3", "4"}, std::nullopt},
        {{"rskill-worker", "--noUI", "--fd", "3"}, std::nullopt},
        {{"--noui", "rskill-worker", "--fd", "3"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "2"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "-3"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "+3"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "3x"}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", ""}, std::nullopt},
        {{"--noUI", "rskill-worker", "--fd", "99999999999"}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        // Brackets keep an empty argument visible in a failure: the row ending in "" shows as
        // [--noUI][rskill-worker][--fd][].
        std::string shown;
        for (const auto& argument : testCase.arguments) {
            shown += "[" + argument + "]";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(DemoHostCommandLine::workerDescriptor(testCase.arguments), testCase.descriptor);
        EXPECT_EQ(DemoHostCommandLine::isDesktop(testCase.arguments), testCase.desktop);
    }
    EXPECT_EQ(DemoHostCommandLine::usageLine(), "sparrowick-demo-host: usage: sparrowick-demo-host --noUI "
                                                "rskill-worker --fd 3, or sparrowick-demo-host --desktop\n");
}

} // namespace
} // namespace SparrowickDemoHost
