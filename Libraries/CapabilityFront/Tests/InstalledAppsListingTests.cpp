/*
 * Runs the installed-apps tool through its handle call and checks which host apps it lists, how it
 * looks up given names and when it fails. A fake port supplies the host's list and counts reads,
 * while a fake name rule records its calls as strings, so the tests pin the order of lookups as
 * well as the answer. Longer answers are compared with golden files and the empty one with inline
 * JSON.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/System/ListInstalledAppsHandler.hpp>
#include <CapabilityFront/Testing/FakeInstalledAppNameRule.hpp>
#include <CapabilityFront/Testing/FakeInstalledAppsPort.hpp>

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

// The host list spells this identifier in capitals, so leaving out the app itself works only if
// identifiers are compared without regard to case.
const std::string ownID = "com.example.Sparrowick";

// A nullopt leaves the "names" argument out altogether, while an empty vector sends an empty
// array, so both forms of "no names" can be tested.
CapabilityResult listInstalled(const ListInstalledAppsHandler& handler, std::optional<std::vector<std::string>> names) {
    CapabilityArgumentMap arguments;
    if (names) {
        Platform::Foundation::JSONArray array(names->begin(), names->end());
        arguments.emplace("names", CapabilityJSON(std::move(array)));
    }
    // The invocation must take its copy of the arguments before the next statement moves them
    // away.
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::inAppAssistant};
    return handler.handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), nullptr);
}

// Returns an empty string both for a missing payload and for one that is not text, so a caller
// that must tell these apart checks payload() first.
std::string payloadText(const CapabilityResult& result) {
    if (result.payload() == nullptr) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&result.payload()->value());
    return text ? *text : std::string();
}

/// A host list with every trap the listing must handle.
std::vector<InstalledAppEntry> hostApps() {
    // Four of the 13 entries drop out: the second Safari (same identifier in another case), " tool
    // " (no identifier, same name once trimmed and lowercased), the blank name and the app itself.
    // That leaves 9, or 10 when no own identifier is given. The "Tool" with an identifier stays
    // beside the one without.
    return {
        {"Safari", "com.apple.Safari", "Apple", "Mac App Store"},
        {"Safari copy", "COM.APPLE.SAFARI", "Apple", "Mac App Store"},
        {"App 10", "com.test.app10", "Test", "Web"},
        {"app 2", "com.test.app2", "Test", "Web"},
        {"Tool", std::nullopt, "Unknown", "Unknown"},
        {" tool ", std::nullopt, "Unknown", "Other"},
        {"Tool", "com.test.tool", "Test", "Web"},
        {"  \n", "com.test.blank", "Test", "Web"},
        {"Sparrowick", "COM.EXAMPLE.SPARROWICK", "Example", "Web"},
        {"Pages", "com.apple.iWork.Pages", "Apple", "Mac App Store"},
        {"Pages Helper", "com.test.pageshelper", "Test", "Web/Direct"},
        {"notes", "com.test.notes-b", "Test", "Web"},
        {"Notes", "com.test.notes-a", "Test", "Web"},
    };
}

struct ListingFixture {
    // The handler is built from port and rule, and members are initialised in the order they are
    // declared, so both must stay above it.
    std::shared_ptr<FakeInstalledAppsPort> port;
    std::shared_ptr<FakeInstalledAppNameRule> rule = std::make_shared<FakeInstalledAppNameRule>();
    ListInstalledAppsHandler handler;

    explicit ListingFixture(std::optional<std::vector<InstalledAppEntry>> apps = hostApps(),
                            std::optional<std::string> own = ownID)
        : port(std::make_shared<FakeInstalledAppsPort>(std::move(apps))), handler(port, std::move(own), rule) {}
};

TEST(InstalledAppsListingTests, Answers) {
    struct Case {
        const char* golden;
        std::optional<std::vector<std::string>> names;
        std::optional<std::string> own;
        std::vector<std::string> ruleCalls;
    };
    // Each name is trimmed, then tried as an exact match in the listing, as an exact match against
    // the app itself, and last as a similar match in the listing, stopping at the first hit.
    // "sparrowick" stops at the second step ("in 1"), while "Zzz" goes through all three. Without
    // an own identifier the second step searches 0 entries.
    const std::vector<Case> cases{
        {"installed_apps_no_names.json", std::nullopt, ownID, {}},
        {"installed_apps_empty_names.json", std::vector<std::string>{}, ownID, {}},
        {"installed_apps_names.json",
         std::vector<std::string>{" Safari ", "sparrowick", "Page", "Zzz"},
         ownID,
         {"exact Safari in 9", "exact sparrowick in 9", "exact sparrowick in 1", "exact Page in 9", "exact Page in 1",
          "similar Page in 9", "exact Zzz in 9", "exact Zzz in 1", "similar Zzz in 9"}},
        {"installed_apps_all_unfound.json",
         std::vector<std::string>{"Zzz", "Qqq"},
         ownID,
         {"exact Zzz in 9", "exact Zzz in 1", "similar Zzz in 9", "exact Qqq in 9", "exact Qqq in 1",
          "similar Qqq in 9"}},
        {"installed_apps_no_own_id.json",
         std::vector<std::string>{"Sparrowick", "Yyy"},
         std::nullopt,
         {"exact Sparrowick in 10", "exact Yyy in 10", "exact Yyy in 0", "similar Yyy in 10"}},
    };
    for (const auto& testCase : cases) {
        ListingFixture fixture(hostApps(), testCase.own);
        const auto result = listInstalled(fixture.handler, testCase.names);
        ASSERT_NE(result.payload(), nullptr) << testCase.golden;
        const auto text = payloadText(result);
        EXPECT_EQ(text + "\n", CleanupFixtures::golden(testCase.golden, text + "\n")) << testCase.golden;
        EXPECT_EQ(fixture.rule->calls(), testCase.ruleCalls) << testCase.golden;
        // One read serves the whole answer, however many names were asked for.
        EXPECT_EQ(fixture.port->reads(), 1);
    }
}

TEST(InstalledAppsListingTests, ListingOrderAndKeys) {
    const ListingFixture fixture;
    std::vector<std::string> names;
    // The order ignores case and compares digits as numbers, which puts "app 2" before "App 10".
    for (const auto& entry : fixture.handler.listing(hostApps())) {
        names.push_back(entry.name);
    }
    // "notes" before "Notes": equal names keep the host's order; the untrimmed name is kept as the host gave it.
    EXPECT_EQ(names, (std::vector<std::string>{"app 2", "App 10", "notes", "Notes", "Pages", "Pages Helper", "Safari",
                                               "Tool", "Tool"}));
    EXPECT_TRUE(fixture.handler.listing({}).empty());
}

TEST(InstalledAppsListingTests, EmptyHostListIsNoFailure) {
    // An empty vector is a list that was read and holds nothing, unlike the nullopt that makes the
    // port fail in the Failures test.
    ListingFixture fixture(std::vector<InstalledAppEntry>{});
    EXPECT_EQ(payloadText(listInstalled(fixture.handler, std::nullopt)),
              R"({"apps":[],"count":0,"kind":"installed_apps"})");
}

TEST(InstalledAppsListingTests, Failures) {
    {
        ListingFixture fixture;
        // One blank name fails the whole call, even beside a good one such as "Safari".
        for (const auto& names : {std::vector<std::string>{"  "}, std::vector<std::string>{"Safari", "\n"}}) {
            const auto result = listInstalled(fixture.handler, names);
            ASSERT_NE(result.failure(), nullptr);
            EXPECT_EQ(*result.failure(), ChatFailure::badArgument("names", std::nullopt, "a name is not blank"));
        }
        // The arguments are checked before the host is asked, so a bad call costs no read.
        EXPECT_EQ(fixture.port->reads(), 0);
    }
    ListingFixture fixture(std::nullopt);
    const auto result = listInstalled(fixture.handler, std::vector<std::string>{"Safari"});
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(*result.failure(), ChatFailure::spotlightOff("app_list"));
    EXPECT_EQ(fixture.port->reads(), 1);
    // With no list there is nothing to match against, so the rule must not be consulted.
    EXPECT_TRUE(fixture.rule->calls().empty());
}

TEST(InstalledAppsListingTests, EntryEqualityAndHash) {
    const InstalledAppEntry entry{"Safari", "com.apple.Safari", "Apple", "Mac App Store"};
    auto withoutID = entry;
    withoutID.bundleID.reset();
    auto emptyID = entry;
    emptyID.bundleID = "";
    EXPECT_EQ(entry, (InstalledAppEntry{"Safari", "com.apple.Safari", "Apple", "Mac App Store"}));
    EXPECT_NE(entry, withoutID);
    // A missing identifier and an empty one are different values, for equality and for the hash
    // below.
    EXPECT_NE(withoutID, emptyID);
    const std::hash<InstalledAppEntry> hash;
    EXPECT_EQ(hash(entry), hash(InstalledAppEntry{"Safari", "com.apple.Safari", "Apple", "Mac App Store"}));
    // A hash may legally collide for unequal values; this asks for more, so that the two forms do
    // not share a hash.
    EXPECT_NE(hash(withoutID), hash(emptyID));
    // Four values go in and the repeated entry collapses, leaving 3.
    const std::unordered_set<InstalledAppEntry> set{entry, withoutID, emptyID, entry};
    EXPECT_EQ(set.size(), 3U);
}

} // namespace
