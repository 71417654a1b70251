/*
 * Checks the handlers that quit apps or open host screens, and the planner that decides which
 * running apps a quit request may touch. Each handler gets its host side as a fake port or as
 * lambdas, so a test sees both the answer and whether the host was asked. callAppTool runs a
 * handler directly, and CapabilityResponse turns the result into the text and error flag that the
 * agent receives. Bad input, a busy host and a cancellation come back as failures, while an app
 * that was refused or wasn't running is told in a normal success text.
 */
#include "CleanupFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <CapabilityFront/System/AllowHelperHandler.hpp>
#include <CapabilityFront/System/AppQuitPlanner.hpp>
#include <CapabilityFront/System/OpenFullDiskAccessSettingsHandler.hpp>
#include <CapabilityFront/System/OpenSparrowickHandler.hpp>
#include <CapabilityFront/System/QuitAppsHandler.hpp>
#include <CapabilityFront/Testing/FakeAppQuittingPort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Definitions/AllowHelperTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenFullDiskAccessSettingsTool.hpp>
#include <AgentAbilitiesCore/Definitions/OpenSparrowickTool.hpp>
#include <AgentAbilitiesCore/Definitions/QuitAppsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

// A fixed time, so that responses built with it don't vary from run to run and upset a golden.
const Platform::Foundation::Date now = Platform::Foundation::Date::fromTimeIntervalSince1970(1741083300);

CapabilityResult callAppTool(const CapabilityHandling& handler, CapabilityArgumentMap arguments = {}) {
    // The invocation is built from the arguments before they are moved into the access object
    // below. In the other order it would get a moved-from map, and the two views of the same call
    // would differ.
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::rSkill};
    return handler.handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), nullptr);
}

// The "apps" key is there even for an empty list, which keeps "no names" apart from "no argument";
// tests use a bare CapabilityArgumentMap for the latter.
CapabilityArgumentMap apps(std::vector<std::string> names) {
    Platform::Foundation::JSONArray array;
    for (auto& name : names) {
        array.emplace_back(std::move(name));
    }
    return {{"apps", CapabilityJSON(std::move(array))}};
}

/// The message a success carries; empty for anything else.
std::string appToolMessage(const CapabilityResult& result) {
    if (result.payload() == nullptr) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&result.payload()->value());
    return text ? *text : std::string();
}

/// What the skill host's agent receives: the text and the structured document.
std::string skillResponse(const CapabilityResult& result) {
    const CapabilityResponse response(result, CapabilityHost::rSkill, now);
    // isError is a flag beside the text, so it goes in front as a line of its own. Without it a
    // golden couldn't tell a failure from a success with the same wording.
    return std::string(response.isError() ? "error\n" : "") + response.text() + "\n" +
           CleanupFixtures::handlerEncoder().encode(response.structured()) + "\n";
}

void expectAppGolden(const std::string& name, const std::string& actual) {
    EXPECT_EQ(actual, CleanupFixtures::golden(name, actual)) << name;
}

// Quit apps

TEST(QuitAppsHandlerTests, NoNameLeftAfterTrimmingFailsWithoutAskingTheHost) {
    auto port = std::make_shared<FakeAppQuittingPort>();
    const QuitAppsHandler handler(port);
    EXPECT_EQ(handler.id(), CapabilityID::quitApps);
    const auto expected = CapabilityFailure::invalidInput("apps", "Name at least one app");
    // Six ways to give no usable name: no argument, an empty list, blanks, other whitespace, a
    // string in place of the list, and a list holding a number. All get the same failure, so a
    // wrong type isn't told apart from a missing name.
    for (const auto& arguments :
         {CapabilityArgumentMap{}, apps({}), apps({" ", ""}), apps({"\n\t"}),
          CapabilityArgumentMap{{"apps", CapabilityJSON("Safari")}},
          CapabilityArgumentMap{{"apps", CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON(3)})}}}) {
        const auto result = callAppTool(handler, arguments);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(*result.failure(), expected);
    }
    // Nothing has reached the port after six calls, so the names are checked before the host is
    // asked.
    EXPECT_TRUE(port->requests().empty());
    expectAppGolden("quit_apps_no_name.txt", skillResponse(callAppTool(handler, apps({" "}))));
}

TEST(QuitAppsHandlerTests, TheHostGetsTheListAsReceived) {
    auto port = std::make_shared<FakeAppQuittingPort>();
    const QuitAppsHandler handler(port);
    (void)callAppTool(handler, apps({"", " Safari "}));
    // Trimming only decides whether there is a name at all. The list then goes on with its blank
    // entry and its spaces, and AppQuitPlanner trims and skips for itself.
    EXPECT_EQ(port->requests(), (std::vector<std::vector<std::string>>{{"", " Safari "}}));
}

TEST(QuitAppsHandlerTests, BusyAndCancelledAreFailures) {
    auto port = std::make_shared<FakeAppQuittingPort>(AppQuitBusy{});
    const QuitAppsHandler handler(port);
    auto result = callAppTool(handler, apps({"Safari"}));
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(*result.failure(), CapabilityFailure::busy());
    // The handler shares this port, so changing the fake's answer changes what the next call of
    // the same handler gets.
    port->set(AppQuitCancelled{});
    result = callAppTool(handler, apps({"Safari"}));
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(*result.failure(), CapabilityFailure::cancelled());
}

TEST(QuitAppsHandlerTests, AnswerTexts) {
    using enum AppQuitOutcome;
    const std::string longName(100, 'N');
    struct Case {
        const char* golden;
        AppQuitResults answer;
    };
    // The bool after each list says that the quit sheet timed out. It matters only once an app was
    // running: the first case sets it too, yet its text is nothingRunning. The last case adds a
    // name of 100 characters and one that is just a zero-width space, to pin how names that need
    // cleaning look in the answer.
    const std::vector<Case> cases{
        {"quit_apps_none_running.txt", {{{"Notes", notRunning}, {"Mail", notRunning}}, true}},
        {"quit_apps_empty_results.txt", {{}, true}},
        {"quit_apps_timed_out.txt", {{{"Notes", quit}}, true}},
        {"quit_apps_every_outcome.txt",
         {{{"Notes", quit},
           {"Pages", leftRunning},
           {"Mail", notRunning},
           {"Finder", refused},
           {longName, quit},
           {"\u200B", leftRunning}},
          false}},
    };
    for (const auto& testCase : cases) {
        auto port = std::make_shared<FakeAppQuittingPort>(testCase.answer);
        const auto result = callAppTool(QuitAppsHandler(port), apps({"x"}));
        // The handler adds nothing of its own to the message: it is exactly answerText of what the
        // port returned.
        EXPECT_EQ(appToolMessage(result), QuitAppsHandler::answerText(testCase.answer));
        expectAppGolden(testCase.golden, skillResponse(result));
    }
    // The cases are picked by position here, so a new one belongs at the end of the list, or these
    // indexes must move with it.
    EXPECT_EQ(QuitAppsHandler::answerText(cases[0].answer), QuitAppsTool::Texts::nothingRunning);
    EXPECT_EQ(QuitAppsHandler::answerText(cases[2].answer),
              "Sparrowick closed its quit sheet after 2 minutes without an answer.\nNotes: quit\n" +
                  std::string(QuitAppsTool::Texts::instruction));
}

TEST(QuitAppsHandlerTests, ResultNamesAreSingleLinesOfAtMost80Characters) {
    // 100 letters become 79 and the ellipsis, which makes 80.
    EXPECT_EQ(AppQuitResult(std::string(100, 'a'), AppQuitOutcome::quit).name(), std::string(79, 'a') + "\u2026");
    // A zero-width space shows nothing, so a name made of it alone comes out empty.
    EXPECT_EQ(AppQuitResult("\u200B", AppQuitOutcome::quit).name(), "");
    EXPECT_EQ(AppQuitResult("Notes", AppQuitOutcome::quit), AppQuitResult("Notes", AppQuitOutcome::quit));
    EXPECT_NE(AppQuitResult("Notes", AppQuitOutcome::quit), AppQuitResult("Notes", AppQuitOutcome::refused));
}

TEST(QuitAppsHandlerTests, OutcomeRawValues) {
    using enum AppQuitOutcome;
    // Each outcome must survive the trip to its raw text and back. The loop covers only the
    // outcomes named here, so a new one has to be added by hand.
    for (const auto outcome : {quit, leftRunning, notRunning, refused}) {
        EXPECT_EQ(appQuitOutcome(rawValue(outcome)), outcome);
    }
    EXPECT_EQ(rawValue(leftRunning), "left_running");
    EXPECT_EQ(rawValue(notRunning), "not_running");
    // Parsing is exact: a capital, the enumerator's own spelling, an empty text, a space for the
    // underscore and a trailing space are all turned down.
    for (const auto* raw : {"Quit", "leftRunning", "", "not running", "refused "}) {
        EXPECT_FALSE(appQuitOutcome(raw)) << raw;
    }
}

// Planner

TEST(AppQuitPlannerTests, Plans) {
    using Entry = AppQuitPlanner::Entry;
    using Offer = AppQuitPlanner::Offer;
    // Given to a request that finds no app. Its entry keeps the trimmed text of the first such
    // request, and repeats are dropped by their lowercased text: " Notes " and "notes" make one
    // entry, while "Notes.app" and "Notes" make two.
    const AppQuitPlanner::NotRunning notRunning;
    // Given to Finder and Dock, to an app without a bundle ID, to the own app, and to any app
    // whose ID continues the own ID after a dot. An ID that goes on without a dot is still
    // offered. With an empty own ID the prefix rule is off, so the agent app that was refused
    // before becomes an offer.
    const AppQuitPlanner::Refused refused;
    // A name of two parts joined by a dot can also be asked for by one whole part of two letters
    // or more: "draw" finds draw.io and "io" finds three apps, listed in the order given here.
    // "dra" isn't a whole part, "b" is too short to find a.b, and a name with a space isn't split
    // at all.
    const std::vector<RunningAppSnapshot> running{
        {"Safari", "com.apple.Safari"},
        {"Finder", "com.apple.finder"},
        {"Dock", "com.apple.dock"},
        {"zoom.us", "us.zoom.xos"},
        {"draw.io", "com.jgraph.drawio.desktop"},
        {"Google Chrome", "com.google.Chrome"},
        {"helper", std::nullopt},
        {"Sparrowick", "com.example.sparrowick"},
        {"Sparrowick Agent", "com.example.sparrowick.agent"},
        {"Sparrowickish", "com.example.sparrowickish"},
        {"a.b", "com.test.ab"},
        {"x.io", "com.test.xio"},
        {"y.io", "com.test.yio"},
    };
    // Spelled with a capital where the running app has a small letter, so the refusals below also
    // show that the own ID is compared without regard to case.
    const std::string own = "com.example.Sparrowick";
    struct Case {
        const char* label;
        std::vector<std::string> requested;
        std::string ownID;
        std::vector<Entry> expected;
    };
    // Requests are trimmed and matched to names and bundle IDs whatever their case, and the entry
    // takes the running app's spelling: "finder" gives "Finder". An app gets one entry however
    // often it is asked for, so "Safari" and "com.apple.safari" together make one offer. A ".app"
    // ending is dropped when matching a name, as in "Draw.io.app", but not when matching a bundle
    // ID.
    const std::vector<Case> cases{
        {"nothing asked", {}, own, {}},
        {"blank requests are skipped", {"", "  ", "Safari"}, own, {{"Safari", Offer{"com.apple.Safari"}}}},
        {"name then bundle id of one app",
         {"Safari", "com.apple.safari"},
         own,
         {{"Safari", Offer{"com.apple.Safari"}}}},
        {"case differences not running", {" Notes ", "notes"}, own, {{"Notes", notRunning}}},
        {"a .app ending is another lowered text",
         {"Notes.app", "Notes"},
         own,
         {{"Notes.app", notRunning}, {"Notes", notRunning}}},
        {"never quit", {"finder", "Dock"}, own, {{"Finder", refused}, {"Dock", refused}}},
        {"own app and its helpers",
         {"Sparrowick", "sparrowick agent", "Sparrowickish"},
         own,
         {{"Sparrowick", refused},
          {"Sparrowick Agent", refused},
          {"Sparrowickish", Offer{"com.example.sparrowickish"}}}},
        {"empty own id refuses no prefix",
         {"Sparrowick Agent"},
         "",
         {{"Sparrowick Agent", Offer{"com.example.sparrowick.agent"}}}},
        {"no bundle id", {"HELPER"}, own, {{"helper", refused}}},
        {"zoom", {"zoom"}, own, {{"zoom.us", Offer{"us.zoom.xos"}}}},
        {"us", {"us"}, own, {{"zoom.us", Offer{"us.zoom.xos"}}}},
        {"draw", {"draw"}, own, {{"draw.io", Offer{"com.jgraph.drawio.desktop"}}}},
        {"io finds every two-part name",
         {"io"},
         own,
         {{"draw.io", Offer{"com.jgraph.drawio.desktop"}},
          {"x.io", Offer{"com.test.xio"}},
          {"y.io", Offer{"com.test.yio"}}}},
        {"draw.io", {"draw.io"}, own, {{"draw.io", Offer{"com.jgraph.drawio.desktop"}}}},
        {"Draw.io.app", {"Draw.io.app"}, own, {{"draw.io", Offer{"com.jgraph.drawio.desktop"}}}},
        {"dra", {"dra"}, own, {{"dra", notRunning}}},
        {"one letter after the dot", {"b"}, own, {{"b", notRunning}}},
        {"Google Chrome never by parts", {"Google", "Chrome"}, own, {{"Google", notRunning}, {"Chrome", notRunning}}},
        {"exact name of Google Chrome", {"google chrome"}, own, {{"Google Chrome", Offer{"com.google.Chrome"}}}},
        {"bundle id keeps its .app", {"us.zoom.xos.app"}, own, {{"us.zoom.xos.app", notRunning}}},
    };
    for (const auto& testCase : cases) {
        // Whole lists are compared, so the order of the entries is checked along with their number
        // and content.
        EXPECT_EQ(AppQuitPlanner::plan(testCase.requested, running, testCase.ownID), testCase.expected)
            << testCase.label;
    }
}

TEST(AppQuitPlannerTests, AppsWithoutBundleIDAreSeenByName) {
    // With no bundle ID to tell apps apart, the lowercased name does it: the two apps and the two
    // requests come down to one entry, spelled like the first app.
    const std::vector<RunningAppSnapshot> running{{"tool", std::nullopt}, {"Tool", std::nullopt}};
    const auto entries = AppQuitPlanner::plan({"tool", "TOOL"}, running, "");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].name, "tool");
}

// Allow helper

TEST(AllowHelperHandlerTests, AnswersByTheTwoChecks) {
    struct Case {
        bool authorized;
        bool opens;
        // Bound, not copied, so the string has to live as long as the case does.
        const std::string& text;
        int opened;
    };
    // The authorization check comes first, and the opening is tried only if it says no. That is
    // why the first case expects 0 openings although one would have worked. An opening that fails
    // still counts as 1 and gives a text, not an error.
    for (const auto& testCase : {Case{true, true, AllowHelperTool::Texts::alreadyAllowed(), 0},
                                 Case{false, true, AllowHelperTool::Texts::opened(), 1},
                                 Case{false, false, AllowHelperTool::Texts::notOpened(), 1}}) {
        int checks = 0;
        int opens = 0;
        // Each lambda counts its call and then returns the value after the comma. The local opens
        // is that count, while testCase.opens is the answer to give.
        const AllowHelperHandler handler([&] { return ++checks, testCase.authorized; },
                                         [&] { return ++opens, testCase.opens; });
        EXPECT_EQ(handler.id(), CapabilityID::allowHelper);
        // Arguments are never read, whatever they hold.
        const auto result = callAppTool(handler, {{"anything", CapabilityJSON("x")}});
        EXPECT_EQ(appToolMessage(result), testCase.text);
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(opens, testCase.opened);
        const CapabilityResponse response(result, CapabilityHost::rSkill, now);
        EXPECT_FALSE(response.isError());
        EXPECT_EQ(response.text(), testCase.text);
    }
}

// Host screens

TEST(OpenSparrowickHandlerTests, ScreenMustBeOneOfTheRawValues) {
    int calls = 0;
    const OpenSparrowickHandler handler([&](OpenSparrowickHandler::Screen) {
        ++calls;
        return OpenSparrowickHandler::Outcome(OpenSparrowickHandler::Opened{});
    });
    EXPECT_EQ(handler.id(), CapabilityID::openSparrowick);
    // The screen must match a raw value exactly: a missing argument, capitals, a trailing space
    // and a number all get the same failure. The count of 0 checked after the loop shows that the
    // host isn't asked to open anything for them.
    for (const auto& arguments :
         {CapabilityArgumentMap{}, CapabilityArgumentMap{{"screen", CapabilityJSON("CHECK_FOR_UPDATES")}},
          CapabilityArgumentMap{{"screen", CapabilityJSON("check_for_updates ")}},
          CapabilityArgumentMap{{"screen", CapabilityJSON(2)}}}) {
        const auto result = callAppTool(handler, arguments);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(*result.failure(), CapabilityFailure::invalidInput("screen", "must be one of the listed values"));
        const CapabilityResponse response(result, CapabilityHost::rSkill, now);
        EXPECT_TRUE(response.isError());
    }
    EXPECT_EQ(calls, 0);
}

TEST(OpenSparrowickHandlerTests, TextByOutcomeAndScreen) {
    using Handler = OpenSparrowickHandler;
    using Texts = OpenSparrowickTool::Texts;
    // UpdatesThrough carries the name that appears twice in this text. The outcome alone picks the
    // wording, so both screens expect the same text, even the one for uninstalling.
    const std::string updates =
        "This Sparrowick updates through App Store, not by itself. Tell the user to update it in "
        "App Store.";
    struct Case {
        const char* screen;
        Handler::Outcome outcome;
        std::string text;
    };
    const std::vector<Case> cases{
        {"uninstall_sparrowick", Handler::Opened{}, std::string(Texts::uninstallOpened)},
        {"check_for_updates", Handler::Opened{}, std::string(Texts::updateCheckOpened)},
        {"uninstall_sparrowick", Handler::NotOpened{}, std::string(Texts::notOpened)},
        {"check_for_updates", Handler::NotOpened{}, std::string(Texts::notOpened)},
        {"uninstall_sparrowick", Handler::UpdatesThrough{"App Store"}, updates},
        {"check_for_updates", Handler::UpdatesThrough{"App Store"}, updates},
    };
    for (const auto& testCase : cases) {
        std::optional<Handler::Screen> asked;
        // The comma stores the screen the handler passed on and then returns the outcome. asked
        // starts empty for each case, so the assertion below catches a handler that answers
        // without asking, and it guards the dereference after it.
        const Handler handler([&](Handler::Screen screen) { return asked = screen, testCase.outcome; });
        const auto result = callAppTool(handler, {{"screen", CapabilityJSON(testCase.screen)}});
        ASSERT_TRUE(asked);
        EXPECT_EQ(Handler::rawValue(*asked), testCase.screen);
        const CapabilityResponse response(result, CapabilityHost::rSkill, now);
        // This holds for NotOpened as well: the agent gets a text about it rather than an error.
        EXPECT_FALSE(response.isError());
        EXPECT_EQ(response.text(), testCase.text) << testCase.screen;
    }
}

// Full Disk Access

TEST(OpenFullDiskAccessSettingsHandlerTests, AnswersByGrantAndCard) {
    using Answer = OpenFullDiskAccessSettingsHandler::CardAnswer;
    using Texts = OpenFullDiskAccessSettingsTool::Texts;
    struct Case {
        bool granted;
        Answer answer;
        // Empty marks the case that must end as a failure instead of a text.
        std::optional<std::string> text;
        int cards;
    };
    // When access is already granted, the handler answers at once and asks for no card; the
    // declined answer in that case would give another text if it were used. Otherwise one card is
    // asked for, and that counts even when the answer is notShown. A replaced card has no text,
    // because it ends the call as cancelled.
    const std::vector<Case> cases{
        {true, Answer::declined, Texts::alreadyGranted(), 0}, {false, Answer::granted, Texts::granted(), 1},
        {false, Answer::declined, Texts::declined(), 1},      {false, Answer::notShown, Texts::notShown(), 1},
        {false, Answer::replaced, std::nullopt, 1},
    };
    for (const auto& testCase : cases) {
        int cards = 0;
        const OpenFullDiskAccessSettingsHandler handler([&] { return testCase.granted; },
                                                        [&] { return ++cards, testCase.answer; });
        EXPECT_EQ(handler.id(), CapabilityID::openFullDiskAccessSettings);
        const auto result = callAppTool(handler);
        EXPECT_EQ(cards, testCase.cards);
        const CapabilityResponse response(result, CapabilityHost::rSkill, now);
        if (testCase.text) {
            EXPECT_FALSE(response.isError());
            EXPECT_EQ(response.text(), *testCase.text);
            // The four texts share this phrase, including the one for access that was granted all
            // along.
            EXPECT_NE(response.text().find(Texts::callAgain), std::string::npos);
        } else {
            ASSERT_NE(result.failure(), nullptr);
            EXPECT_EQ(*result.failure(), CapabilityFailure::cancelled());
            EXPECT_TRUE(response.isError());
            // A replaced card must read as a plain cancellation, so that the agent doesn't take it
            // for a missing permission.
            EXPECT_EQ(response.text().find("permission_required"), std::string::npos);
        }
    }
}

} // namespace
