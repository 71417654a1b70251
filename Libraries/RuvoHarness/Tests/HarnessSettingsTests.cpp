/*
 * Checks the harness's configuration values: how locations follow one replaceable data folder, how
 * the concurrency and deferral settings travel to JSON and back, which tools are deferred or
 * pinned, and how token budgets become numbers. The data folder is static state behind Paths, so a
 * test that moves it holds a DataDirGuard, while the other tests work on values of their own.
 * Where JSON is compared as text, key order and spelling are part of the check.
 */
#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace RuvoHarness {
namespace {

namespace Foundation = Platform::Foundation;
using Foundation::URL;
using Pin = DeferredToolsConfig::PinnedTool;
using ToolsMode = DeferredToolsConfig::Mode;

// Puts the data folder back after a test that moves it.
class DataDirGuard {
public:
    // Reads the folder when it is built, so the guard must be declared before the first
    // setDataDir. The destructor also runs when a test returns early.
    DataDirGuard() : saved_(Paths::dataDir()) {}
    ~DataDirGuard() { Paths::setDataDir(saved_); }

private:
    URL saved_;
};

TEST(PathsTests, SessionFolderNamesAreSingleSafeComponents) {
    // The expected names agree with these steps: characters that are not allowed become "_", dots
    // at both ends go, an empty result becomes "default", and each remaining pair of dots becomes
    // "_". "../../x" turns into ".._.._x", then "_.._x", then "___x". Letters outside ASCII stay,
    // while a zero-width space and an invalid byte are replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"../../x", "___x"},
        {"", "default"},
        {"...", "default"},
        {"a....b", "a__b"},
        {"é b", "é_b"},
        {"a/b", "a_b"},
        {".hidden.", "hidden"},
        {"a...b", "a_.b"},
        {"sess-1_A.b", "sess-1_A.b"},
        {"日本\xE2\x80\x8B語", "日本_語"},
        {"\xFF", "_"},
    };
    for (const auto& [identifier, expected] : cases) {
        EXPECT_EQ(Paths::sessionFolderName(identifier), expected) << identifier;
    }
}

TEST(PathsTests, LocationsFollowTheDataFolderOnEveryAccess) {
    const DataDirGuard guard;
    // Has to come before the first move, and holds only if earlier tests have put the folder back.
    EXPECT_EQ(Paths::dataDir(),
              URL::fileURL(Foundation::UserFolders::current().home().value_or("/") / ".ruvoharness", true));

    Paths::setDataDir(URL::fileURL("/srv/harness", true));
    EXPECT_EQ(Paths::settingsFile().path(), "/srv/harness/settings.json");
    EXPECT_EQ(Paths::skillsDir().path(), "/srv/harness/skills");
    EXPECT_EQ(Paths::memoryDir().path(), "/srv/harness/memory");
    EXPECT_EQ(Paths::mcpConfigFile().path(), "/srv/harness/mcp.json");
    EXPECT_EQ(Paths::sessionsDir().path(), "/srv/harness/sessions");
    EXPECT_EQ(Paths::cacheDir().path(), "/srv/harness/cache");
    EXPECT_EQ(Paths::attachmentsCacheDir().path(), "/srv/harness/cache/attachments");
    // The session identifier goes through the same folder naming, so it adds a single component
    // below tool_results, and an empty one becomes "default".
    EXPECT_EQ(Paths::toolResultsCacheDir("../../etc").path(), "/srv/harness/cache/tool_results/___etc");
    EXPECT_EQ(Paths::attachmentsCacheDir("").path(), "/srv/harness/cache/attachments/default");

    // cacheDir() was already read under the old folder, so this would fail if a location were
    // remembered from its first use.
    Paths::setDataDir(URL::fileURL("/other", true));
    EXPECT_EQ(Paths::cacheDir().path(), "/other/cache");
}

// The data folder may be replaced while tools read it: every reader sees one of the whole values.
TEST(PathsTests, ReadersNeverSeeAHalfReplacedDataFolder) {
    const DataDirGuard guard;
    // The two paths differ in length and content, so a value mixed from both would equal neither.
    const URL first = URL::fileURL("/a/short", true);
    const URL second = URL::fileURL("/a/much/longer/folder/name/for/the/harness/data", true);
    Paths::setDataDir(first);
    std::atomic<bool> stop = false;
    std::atomic<int> torn = 0;
    // Declared after the two atomics, so the threads are joined before the variables they refer to
    // are gone.
    std::vector<std::jthread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                // Takes one copy and compares it twice; two separate reads could each see a
                // different, valid value.
                const URL seen = Paths::dataDir();
                if (seen != first && seen != second) {
                    ++torn;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        Paths::setDataDir(i % 2 ? first : second);
    }
    // The readers watch this flag and not the stop token of jthread. clear() joins them, so it
    // would wait forever if the flag were not set first. After it no reader is left to change the
    // count.
    stop = true;
    readers.clear();
    EXPECT_EQ(torn, 0);
}

TEST(ToolConcurrencyConfigTests, DefaultsAndJSONForm) {
    const auto& config = ToolConcurrencyConfig::defaultConfig();
    EXPECT_EQ(config.maxConcurrentCalls(), 8);
    EXPECT_EQ(config.maxConcurrentCallsPerTool(), (std::map<std::string, std::int64_t>{{"Agent", 5}}));

    const std::string text = defaultJSONEncoder().encode(config);
    // The encoder writes compact text, so the comparison also covers the absence of spaces.
    EXPECT_EQ(text, R"({"maxConcurrentCalls":8,"maxConcurrentCallsPerTool":{"Agent":5}})");
    EXPECT_EQ(defaultJSONDecoder().decode<ToolConcurrencyConfig>(text), config);
    // The two values differ only in the limit for one tool, so the hash has to take in the map's
    // values.
    EXPECT_NE(std::hash<ToolConcurrencyConfig>{}(config),
              std::hash<ToolConcurrencyConfig>{}(ToolConcurrencyConfig(8, {{"Agent", 4}})));

    // Both keys are required: leaving one out is an error and does not fall back to the default.
    EXPECT_THROW((void)defaultJSONDecoder().decode<ToolConcurrencyConfig>(R"({"maxConcurrentCalls":8})"),
                 Foundation::DecodingError);
    EXPECT_THROW((void)defaultJSONDecoder().decode<ToolConcurrencyConfig>(R"({"maxConcurrentCallsPerTool":{}})"),
                 Foundation::DecodingError);
}

TEST(DeferredToolsConfigTests, JSONRoundTripsEveryCase) {
    const DeferredToolsConfig config(ToolsMode::automatic(12), {Pin::tool("Read"), Pin::match("mcp__*")}, 300);
    const std::string text = defaultJSONEncoder().encode(config);
    // A value with several cases is written as an object whose single key names the case, and a
    // payload without a label sits under "_0". The keys come out in alphabetical order, although
    // the constructor takes the mode first.
    EXPECT_EQ(text, R"({"catalogDescriptionLimit":300,"mode":{"auto":{"threshold":12}},)"
                    R"("pinnedTools":[{"tool":{"_0":"Read"}},{"match":{"_0":"mcp__*"}}]})");
    EXPECT_EQ(defaultJSONDecoder().decode<DeferredToolsConfig>(text), config);

    // A case without a payload still needs its empty object.
    const DeferredToolsConfig forced(ToolsMode::force(), {}, 1000);
    EXPECT_EQ(defaultJSONEncoder().encode(forced),
              R"({"catalogDescriptionLimit":1000,"mode":{"force":{}},"pinnedTools":[]})");
    EXPECT_EQ(defaultJSONDecoder().decode<DeferredToolsConfig>(defaultJSONEncoder().encode(forced)), forced);
    EXPECT_NE(config, forced);
    EXPECT_NE(ToolsMode::automatic(64), ToolsMode::automatic(65));
    EXPECT_EQ(std::hash<DeferredToolsConfig>{}(config),
              std::hash<DeferredToolsConfig>{}(defaultJSONDecoder().decode<DeferredToolsConfig>(text)));
}

TEST(DeferredToolsConfigTests, DecodingRefusesUnionsWithoutExactlyOneKeyAndMissingKeys) {
    struct Case {
        const char* json;
        const char* description;
    };
    const char* oneKey = "Invalid number of keys found, expected one.";
    // The union rule is tried with two keys and with none, for the mode as well as for a pinned
    // tool. In the last three cases a required key is absent, and the error must name it.
    const Case cases[] = {
        {R"({"mode":{"auto":{"threshold":1},"force":{}},"pinnedTools":[],"catalogDescriptionLimit":1})", oneKey},
        {R"({"mode":{},"pinnedTools":[],"catalogDescriptionLimit":1})", oneKey},
        {R"({"mode":{"force":{}},"pinnedTools":[{}],"catalogDescriptionLimit":1})", oneKey},
        {R"({"mode":{"force":{}},"pinnedTools":[{"tool":{"_0":"a"},"match":{"_0":"b"}}],"catalogDescriptionLimit":1})",
         oneKey},
        {R"({"mode":{"force":{}},"pinnedTools":[]})", "catalogDescriptionLimit"},
        {R"({"mode":{"auto":{}},"pinnedTools":[],"catalogDescriptionLimit":1})", "threshold"},
        {R"({"pinnedTools":[],"catalogDescriptionLimit":1})", "mode"},
    };
    for (const auto& c : cases) {
        try {
            (void)defaultJSONDecoder().decode<DeferredToolsConfig>(c.json);
            // Reached only when decoding succeeds, which is the failure here. The try block is
            // used because the message has to be read as well.
            ADD_FAILURE() << c.json;
        } catch (const Foundation::DecodingError& error) {
            EXPECT_NE(error.description().find(c.description), std::string::npos) << error.description();
        }
    }
}

TEST(DeferredToolsConfigTests, DeferralThresholdAndPins) {
    const auto config = *DeferredToolsConfig::resolve("auto", std::nullopt);
    // Deferral starts above the threshold, which is 64 when none is given: 64 tools stay as they
    // are and 65 are deferred.
    EXPECT_FALSE(config.shouldDefer(64));
    EXPECT_TRUE(config.shouldDefer(65));
    const DeferredToolsConfig forced(ToolsMode::force(), {}, 1000);
    EXPECT_TRUE(forced.shouldDefer(0));

    const DeferredToolsConfig pins(ToolsMode::force(),
                                   {Pin::tool("Read"), Pin::match("mcp__*"), Pin::match("[ab]?\\*")}, 1000);
    // A tool pin needs the exact name, including case. In a pattern "*" also stands for nothing,
    // as in "mcp__", and runs across a slash. [ab]?\* wants a or b, any one character and then a
    // real star, so "ax*" fits and "axy" does not.
    const std::pair<const char*, bool> names[] = {
        {"Read", true},        {"read", false},  {"Reader", false}, {"mcp__files", true}, {"mcp__", true},
        {"MCP__files", false}, {"mcp_x", false}, {"ax*", true},     {"axy", false},       {"mcp__a/.b", true},
    };
    for (const auto& [name, pinned] : names) {
        EXPECT_EQ(pins.isPinned(name), pinned) << name;
    }
}

TEST(DeferredToolsConfigTests, ResolveFromAModeWord) {
    const std::vector<std::string> defaults = {"Agent", "AskUser", "Bash",       "Edit",     "Glob",      "Grep",
                                               "Read",  "Skill",   "ToolSearch", "WebFetch", "WebSearch", "Write"};
    std::vector<std::string> pinned;
    // The defaults are all exact names, without patterns, and their order is compared too.
    for (const auto& pin : DeferredToolsConfig::defaultPinnedTools()) {
        EXPECT_FALSE(pin.isMatch());
        pinned.push_back(pin.text());
    }
    EXPECT_EQ(pinned, defaults);

    const auto automatic = DeferredToolsConfig::resolve("AUTO", std::nullopt);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->mode(), ToolsMode::automatic(64));
    EXPECT_EQ(automatic->catalogDescriptionLimit(), 1000);
    EXPECT_EQ(automatic->pinnedTools(), DeferredToolsConfig::defaultPinnedTools());
    EXPECT_EQ(DeferredToolsConfig::resolve("Auto", 10)->mode(), ToolsMode::automatic(10));
    // The threshold is dropped in force mode, as that mode has no place for it.
    EXPECT_EQ(DeferredToolsConfig::resolve("fOrCe", 10)->mode(), ToolsMode::force());
    // An unknown word, a missing word and a word with a leading space all give no configuration;
    // the text is not trimmed.
    EXPECT_FALSE(DeferredToolsConfig::resolve("always", std::nullopt));
    EXPECT_FALSE(DeferredToolsConfig::resolve(std::nullopt, 10));
    EXPECT_FALSE(DeferredToolsConfig::resolve(" auto", std::nullopt));
}

TEST(TokenBudgetTests, ResolvesAgainstTheWindowLessTheOutputReserve) {
    struct Case {
        TokenBudget budget;
        std::int64_t window;
        std::int64_t output;
        std::int64_t expected;
    };
    // The result is the budget held between 0 and the window less the output reserve. A share of
    // 0.8 of 128000 is 102400, which is cut to 128000 - 32000 = 96000, while 0.8 of 200000 is
    // 160000 and fits below 168000. A share that is not a number or is too large for 64 bits gives
    // 0, not the upper limit. In the last case the subtraction itself would overflow and must also
    // end in 0.
    const Case cases[] = {
        {TokenBudget::windowShare(0.8), 200000, 32000, 160000},
        {TokenBudget::windowShare(0.75), 200000, 32000, 150000},
        {TokenBudget::windowShare(0.5), 200000, 32000, 100000},
        {TokenBudget::windowShare(0.8), 128000, 32000, 96000},
        {TokenBudget::windowShare(0.5), 128000, 32000, 64000},
        {TokenBudget::windowShare(0.0), 128000, 32000, 0},
        {TokenBudget::windowShare(1.0), 128000, 32000, 96000},
        {TokenBudget::windowShare(0.8), 32000, 32000, 0},
        {TokenBudget::windowShare(0.8), 1000, 32000, 0},
        {TokenBudget::tokens(500000), 200000, 32000, 168000},
        {TokenBudget::tokens(-5), 200000, 32000, 0},
        {TokenBudget::tokens(1000), 200000, 32000, 1000},
        {TokenBudget::windowShare(std::numeric_limits<double>::quiet_NaN()), 200000, 0, 0},
        {TokenBudget::windowShare(1e300), 200000, 0, 0},
        {TokenBudget::tokens(10), std::numeric_limits<std::int64_t>::min(), 1, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].budget.resolve(cases[i].window, cases[i].output), cases[i].expected) << "case " << i;
    }
    // One token and a full share hold the same number but are different kinds of budget.
    EXPECT_NE(TokenBudget::tokens(1), TokenBudget::windowShare(1.0));
    // Both zeros compare equal as doubles although their bits differ, so a hash taken from the raw
    // bits would tell them apart.
    EXPECT_EQ(std::hash<TokenBudget>{}(TokenBudget::windowShare(0.0)),
              std::hash<TokenBudget>{}(TokenBudget::windowShare(-0.0)));
}

TEST(CompactorConfigTests, ThresholdsResolveWhetherOrNotSummarisationIsOn) {
    // The false switches summarisation off, yet its threshold must still be resolved.
    const CompactorConfig config{{false, TokenBudget::windowShare(0.8)},
                                 TokenBudget::windowShare(0.75),
                                 TokenBudget::windowShare(0.5),
                                 0.4,
                                 400,
                                 6,
                                 2};
    // 0.8 and 0.75 of 200000 both lie below the 168000 left after the reserve, so neither is cut.
    // With the smaller window the share would be 102400 and is cut to 96000.
    EXPECT_EQ(config.summarizationThreshold(200000, 32000), 160000);
    EXPECT_EQ(config.resolvedCompactionThreshold(200000, 32000), 150000);
    EXPECT_EQ(config.summarizationThreshold(128000, 32000), 96000);
}

} // namespace
} // namespace RuvoHarness
