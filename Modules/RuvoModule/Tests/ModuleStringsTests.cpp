/*
 * Checks the string accessors against golden lists, the shipped English table and fixed sample
 * texts. The catalogue tests walk the key entries, and the others call single accessors and
 * compare whole phrases. Texts and lookup counts last for the whole process, so the tests share
 * them: the greeting has to stay unread until the last test, which measures its first lookup.
 */
#include <RuvoModule/Resources/ModuleText.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace RuvoModule;
using Platform::Foundation::Locale;

// Blank lines and lines starting with '#' are left out. A file that cannot be opened gives an
// empty list, which the size checks of the callers then report.
std::vector<std::string> goldenLines(const char* name) {
    std::ifstream stream(std::filesystem::path(RUVO_TEST_DIR) / "Golden" / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

std::map<std::string, std::string> shippedEnglishTable() {
    std::ifstream stream(std::filesystem::path(RUVO_MODULE_RESOURCES) / "Localizable" / "en.json");
    std::stringstream text;
    text << stream.rdbuf();
    // The parsed document has a name so that it outlives the loop over its object. The table must
    // be one flat JSON object whose values are all strings, since both results are dereferenced
    // directly.
    const auto document = Platform::Foundation::JSONReader::read(text.str());
    std::map<std::string, std::string> table;
    for (const auto& [key, value] : *document.objectValue()) {
        table.emplace(key, *value.stringValue());
    }
    return table;
}

TEST(ModuleStringsCatalogue, GeneratedAccessorsMatchTheKeyListTypedFromTheCatalogue) {
    std::set<std::string> reported;
    std::set<std::string> namespaces;
    std::size_t formatting = 0;
    for (const auto& entry : RuvoModuleStrings::keyEntries()) {
        // Exactly one of the two function pointers is set: constant for a fixed text, format for a
        // text that takes an argument.
        ASSERT_NE(entry.constant == nullptr, entry.format == nullptr) << entry.key;
        reported.insert(std::string(entry.key) + " " + std::string(entry.accessor) +
                        (entry.format ? " (argument)" : ""));
        // Cuts the accessor at its last "::", so one ending in "Verb::stopped" leaves the part
        // ending in "Verb". The set keeps each namespace once, however many accessors it holds.
        namespaces.insert(std::string(entry.accessor.substr(0, entry.accessor.rfind("::"))));
        formatting += entry.format ? 1 : 0;
    }
    const auto golden = goldenLines("ModuleStrings.txt");
    EXPECT_EQ(golden.size(), 104U);
    // Sizes are checked apart from the sets, because a set would silently swallow a repeated
    // entry.
    EXPECT_EQ(RuvoModuleStrings::keyEntries().size(), 104U);
    EXPECT_EQ(reported, std::set<std::string>(golden.begin(), golden.end()));
    EXPECT_EQ(formatting, 5U);
    const auto goldenNamespaces = goldenLines("ModuleNamespaces.txt");
    EXPECT_EQ(goldenNamespaces.size(), 43U);
    EXPECT_EQ(namespaces, std::set<std::string>(goldenNamespaces.begin(), goldenNamespaces.end()));
}

TEST(ModuleStringsCatalogue, EveryAccessorReadsTheShippedTextOfItsOwnKey) {
    const Locale english("en_US.UTF-8");
    const auto table = shippedEnglishTable();
    EXPECT_EQ(table.size(), 104U);
    for (const auto& entry : RuvoModuleStrings::keyEntries()) {
        const std::string key(entry.key);
        ASSERT_TRUE(table.contains(key)) << key;
        // Its first read at once from two threads belongs to the test below.
        if (key == "home.intro.greeting") {
            continue;
        }
        if (entry.constant) {
            // The raw table text goes through the same formatter as the accessor's, so that
            // escapes such as "%%" compare equal.
            EXPECT_EQ(entry.constant(), RuvoDesignKit::detail::formatText(table.at(key), std::nullopt)) << key;
            // A missing key reads as the key itself, so the text must also differ from it.
            EXPECT_NE(entry.constant(), key);
        } else {
            EXPECT_EQ(entry.format("Ruvo"), RuvoDesignKit::detail::formatText(table.at(key), "Ruvo")) << key;
            // Also fails for a table text that has lost its placeholder, which the comparison
            // above would accept on both sides.
            EXPECT_NE(entry.format("Ruvo").find("Ruvo"), std::string::npos) << key;
        }
    }
}

// The function stopped and the namespace Stopped differ only in the case of the first letter, and
// C++ needs that difference to let both stand in one scope.
TEST(ModuleStrings, LeafAndNamespaceOfTheSameSegmentReadTheirTwoKeys) {
    EXPECT_EQ(RuvoModuleStrings::Chat::Tool::Verb::stopped(), "Stopped");
    EXPECT_EQ(RuvoModuleStrings::Chat::Tool::Verb::Stopped::checking(), "checking");
    EXPECT_EQ(RuvoModuleStrings::Chat::Tool::Verb::Stopped::lookingFor(), "looking for");
    // A stopped line: "Stopped" and the stopped phrase of the verb, then the subject.
    EXPECT_EQ(RuvoModuleStrings::Chat::Tool::Verb::stopped() + " " +
                  RuvoModuleStrings::Chat::Tool::Verb::Stopped::checking() + " " +
                  RuvoModuleStrings::Chat::Tool::Subject::yourMac(),
              "Stopped checking your Mac");
    EXPECT_EQ(RuvoModuleStrings::Chat::Tool::Verb::checking() + " " + RuvoModuleStrings::Chat::Tool::Subject::yourMac(),
              "Checking your Mac");
    EXPECT_EQ(RuvoModuleStrings::Home::Case::Apps32bit::request(), "Find 32-bit apps that no longer run on my Mac");
}

// Offers nothing but description(), so formatting it shows that this method alone is enough for an
// argument.
struct Described {
    std::string description() const { return "a described value"; }
};

// A truth value shows as "true" or "false", but a pointer is no argument: it would otherwise read as one.
static_assert(!std::is_invocable_v<decltype(&RuvoModuleStrings::Chat::Tool::Subject::spaceIn), const int*>);

TEST(ModuleStrings, FormattingFunctionsTakeAnyValueByItsDescription) {
    using namespace RuvoModuleStrings::Chat::Tool::Subject;
    EXPECT_EQ(spaceIn(42), "space in 42");
    EXPECT_EQ(spaceIn(-1.5), "space in -1.5");
    EXPECT_EQ(spaceIn(true), "space in true");
    EXPECT_EQ(spaceIn(std::string("Downloads")), "space in Downloads");
    EXPECT_EQ(largeFilesIn(Described{}), "large files in a described value");
    // The argument is never read as a format.
    EXPECT_EQ(duplicatesIn("%s 100%%"), "duplicates in %s 100%%");
    EXPECT_EQ(inSpanView("Documents"), "folders in Documents");
    EXPECT_EQ(RuvoModuleStrings::Home::Input::Suggestion::accessibility("Yes, clean it"),
              "Suggested reply: Yes, clean it");
}

TEST(ModuleStrings, TheModuleTableAndTheDesignKitTableNeverAnswerForEachOther) {
    // A key of the kit is not found in the module's table, and a key of the module not in the kit's.
    EXPECT_EQ(detail::moduleText("date.today"), "date.today");
    EXPECT_EQ(RuvoDesignKit::detail::localizedText("sidebar.title"), "sidebar.title");
    // Each key is found through its own accessor, so the two misses above come from asking the
    // wrong table and not from keys that exist nowhere.
    EXPECT_EQ(RuvoModuleStrings::Sidebar::title(), "Ruvo Assistant");
    EXPECT_EQ(RuvoDesignKit::RuvoDesignKitStrings::Date::today(), "Today");
}

TEST(ModuleStrings, TwoFirstReadsAtOnceShareOneLookupAndOneText) {
    // Earlier tests in this process may already have looked up other texts, so only the difference
    // from this starting count is compared.
    const auto before = detail::moduleTextLookupCount();
    std::latch start(2);
    std::vector<const std::string*> seen(2);
    std::vector<std::thread> readers;
    for (std::size_t index = 0; index < 2; ++index) {
        readers.emplace_back([&, index] {
            start.arrive_and_wait();
            // Keeps the address rather than a copy, because the test must show that both threads
            // got the same string object.
            seen[index] = &RuvoModuleStrings::Home::Intro::greeting();
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(detail::moduleTextLookupCount() - before, 1U);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(*seen[0], "Hi, I'm Ruvo");
    // A third read returns the same string, and the count below stays at 1, so later reads cost no
    // lookup.
    EXPECT_EQ(&RuvoModuleStrings::Home::Intro::greeting(), seen[0]);
    EXPECT_EQ(detail::moduleTextLookupCount() - before, 1U);
}

} // namespace
