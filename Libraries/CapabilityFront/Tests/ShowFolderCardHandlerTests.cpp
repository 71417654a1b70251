/*
 * Tests the tool that shows a folder card or a card of recommended solutions, from the raw
 * arguments to the answer. The handler checks and trims the arguments, passes a FolderCardRequest
 * to the port and turns the port's outcome into text and JSON. A fake port records its requests
 * and returns a set outcome, so the tests can check both what reached it and that refused calls
 * did not. The last test covers the equality and hashing of the request, solution and outcome
 * types, on which the other comparisons rely.
 */
#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>
#include <CapabilityFront/Folders/ShowFolderCardHandler.hpp>
#include <CapabilityFront/Testing/FakeFolderCardPort.hpp>

#include <AgentAbilitiesCore/Definitions/ShowFolderCardTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityArgumentMap;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CapabilityResult;
using Action = AgentAbilitiesCore::FolderCard::Option::Action;
using Choices = AgentAbilitiesCore::FolderCard::Choices;
using Solution = FolderCardRequest::Solution;
using Object = std::map<std::string, std::string>;

// Can express string values only. Cases that need another type inside a solution, such as
// folder_ids as an array, build their JSON by hand.
CapabilityJSON solutions(const std::vector<Object>& objects) {
    Platform::Foundation::JSONArray array;
    for (const auto& object : objects) {
        Platform::Foundation::JSONObject json;
        for (const auto& [key, value] : object) {
            json.insertOrAssign(key, CapabilityJSON(value));
        }
        array.emplace_back(std::move(json));
    }
    return CapabilityJSON(std::move(array));
}

// Takes the arguments by value and moves them on, so the caller's map stays usable for another
// call.
CapabilityResult callShowFolderCard(const ShowFolderCardHandler& handler, CapabilityArgumentMap arguments) {
    const AgentAbilitiesCore::CapabilityInvocation invocation{Platform::Foundation::UUID::random(),
                                                              AgentAbilitiesCore::CapabilityID::showFolderCard,
                                                              {},
                                                              AgentAbilitiesCore::CapabilityCaller::rSkill};
    return handler.handle(invocation, AgentAbilitiesCore::CapabilityArgumentsAccess::make(std::move(arguments)), {});
}

// Gives a valid solution by default, so a case spells out just the part it breaks. The ids are one
// comma-separated string, not a list.
Object fix(std::string request, std::string reason = "fits", std::string action = "", std::string ids = "") {
    Object object{{"request", std::move(request)}, {"reason", std::move(reason)}};
    // An empty action or ids leaves the key out altogether, so these cases test a missing key and
    // not an empty value.
    if (!action.empty()) {
        object["action"] = std::move(action);
    }
    if (!ids.empty()) {
        object["folder_ids"] = std::move(ids);
    }
    return object;
}

// Counts pieces, not bytes: a piece may be an emoji built from several code points.
std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Pairs bad arguments with the exact message and checks that the port is left alone.
TEST(ShowFolderCardHandler, ArgumentChecks) {
    struct Case {
        const char* label;
        CapabilityArgumentMap arguments;
        std::string message;
    };
    // Wraps the solutions in an otherwise valid call, so a refusal can come only from the
    // solutions.
    const auto recommendations = [](std::vector<Object> objects) {
        return CapabilityArgumentMap{{"card", CapabilityJSON("recommendations")}, {"solutions", solutions(objects)}};
    };
    // The list is closed and in lower case. The action "continue" exists for the card's own
    // follow-ups but is refused in a solution.
    const std::string actions = " is not one of: clean_up, remove, uninstall, run, scan.";
    // Lengths are counted in visible characters after trimming. The emoji used here is three code
    // points and 11 bytes, and 81 of them are refused while 80 pass in the next test. Names count
    // as equal regardless of case, outer spaces and composed or decomposed accents, and the
    // message quotes the later one as typed but trimmed. Solutions are checked in order, and
    // within one the request comes before the reason, so the last case reports the empty request
    // of the second solution.
    const std::vector<Case> cases{
        {"no card", {}, "Invalid card: required."},
        {"capital card", {{"card", CapabilityJSON("Folder")}}, "Invalid card: required."},
        {"card not a string", {{"card", CapabilityJSON(1)}}, "Invalid card: required."},
        {"folder without id", {{"card", CapabilityJSON("folder")}}, "Invalid folder_id: required with card folder."},
        {"folder with empty id",
         {{"card", CapabilityJSON("folder")}, {"folder_id", CapabilityJSON("")}},
         "Invalid folder_id: required with card folder."},
        {"recommendations with an id and no solutions",
         {{"card", CapabilityJSON("recommendations")}, {"folder_id", CapabilityJSON("f_1")}},
         "Invalid solutions: 1 to 5 required with card recommendations."},
        {"an element that is no object",
         {{"card", CapabilityJSON("recommendations")},
          {"solutions", CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON("x")})}},
         "Invalid solutions: 1 to 5 required with card recommendations."},
        {"folder_ids as an array",
         {{"card", CapabilityJSON("recommendations")},
          {"solutions",
           CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON(Platform::Foundation::JSONObject{
               {"request", CapabilityJSON("a")},
               {"reason", CapabilityJSON("b")},
               {"folder_ids", CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON("f_1")})}})})}},
         "Invalid solutions: 1 to 5 required with card recommendations."},
        {"blank request", recommendations({fix("   \n")}),
         "Invalid solutions: each request must be 1 to 80 characters."},
        {"missing request", recommendations({Object{{"reason", "r"}}}),
         "Invalid solutions: each request must be 1 to 80 characters."},
        {"81 characters", recommendations({fix(repeated("a", 81))}),
         "Invalid solutions: each request must be 1 to 80 characters."},
        {"81 emoji", recommendations({fix(repeated("\U0001F469\u200D\U0001F4BB", 81))}),
         "Invalid solutions: each request must be 1 to 80 characters."},
        {"named twice", recommendations({fix("Clean Xcode junk"), fix("  clean xcode JUNK ")}),
         "Invalid solutions: \"clean xcode JUNK\" is named twice."},
        {"named twice, composed and decomposed", recommendations({fix("Caf\u00e9"), fix("CAFE\u0301")}),
         "Invalid solutions: \"CAFE\u0301\" is named twice."},
        {"blank reason", recommendations({fix(" Clean it ", "  ")}),
         "Invalid solutions: the reason for \"Clean it\" must be 1 to 160 characters."},
        {"161-character reason", recommendations({fix("Clean it", repeated("r", 161))}),
         "Invalid solutions: the reason for \"Clean it\" must be 1 to 160 characters."},
        {"capital action", recommendations({fix("Clean it", "r", " Remove")}),
         "Invalid solutions: the action of \"Clean it\"" + actions},
        {"start", recommendations({fix("Clean it", "r", "start")}),
         "Invalid solutions: the action of \"Clean it\"" + actions},
        {"continue", recommendations({fix("Clean it", "r", "continue")}),
         "Invalid solutions: the action of \"Clean it\"" + actions},
        {"end", recommendations({fix("Clean it", "r", "end")}),
         "Invalid solutions: the action of \"Clean it\"" + actions},
        {"F_1", recommendations({fix("Clean it", "r", "", "F_1")}),
         "Invalid solutions: the folder_ids of \"Clean it\" must be up to 10 folder_ids from earlier results, "
         "comma-separated."},
        {"12", recommendations({fix("Clean it", "r", "", "f_1,12")}),
         "Invalid solutions: the folder_ids of \"Clean it\" must be up to 10 folder_ids from earlier results, "
         "comma-separated."},
        {"eleven ids", recommendations({fix("Clean it", "r", "", "f_1,f_2,f_3,f_4,f_5,f_6,f_7,f_8,f_9,f_10,f_11")}),
         "Invalid solutions: the folder_ids of \"Clean it\" must be up to 10 folder_ids from earlier results, "
         "comma-separated."},
        {"first failure wins", recommendations({fix("ok"), fix("", ""), fix("x", "", "start")}),
         "Invalid solutions: each request must be 1 to 80 characters."},
    };
    for (const Case& c : cases) {
        // A new port for each case, so that requests left by one case can't hide or cause a
        // failure in another.
        const auto port = std::make_shared<FakeFolderCardPort>(FolderCardOutcome::notShown());
        const auto result = callShowFolderCard(ShowFolderCardHandler(port), c.arguments);
        // Ends the whole test at the first call that isn't refused, since the lines below
        // dereference the failure. The label tells which case it was.
        ASSERT_NE(result.failure(), nullptr) << c.label;
        EXPECT_EQ(result.failure()->code(), "invalid_input") << c.label;
        EXPECT_EQ(result.failure()->message(), c.message) << c.label;
        // The arguments are checked in full before the port is asked, so a bad solution never
        // leads to a half-filled card.
        EXPECT_TRUE(port->requests().empty()) << c.label;
    }
}

// Checks the accepted side of the limits and the clean-up of the values.
TEST(ShowFolderCardHandler, AcceptedSolutionsReachThePortTrimmed) {
    // Exactly at the limit: 80 visible characters, though 240 code points and 880 bytes.
    const std::string eighty = repeated("\U0001F469\u200D\U0001F4BB", 80);
    // The outcome is of no interest here; the test looks at the recorded request alone.
    const auto port = std::make_shared<FakeFolderCardPort>(FolderCardOutcome::notShown());
    (void)callShowFolderCard(
        ShowFolderCardHandler(port),
        {{"card", CapabilityJSON("recommendations")},
         {"folder_id", CapabilityJSON("ignored")},
         {"solutions", solutions({{{"request", " Clean Xcode junk\n"},
                                   {"reason", " old builds "},
                                   {"action", "remove "},
                                   {"folder_ids", ",,f_1, f_1 ,f_2,"},
                                   {"group", "  dev_cache "}},
                                  {{"request", eighty}, {"reason", repeated("r", 160)}, {"group", "   "}},
                                  fix("Eleven", "r", "run", "f_1,f_2,f_3,f_4,f_5,f_6,f_7,f_8,f_9,f_10,f_1")})}});
    // The string ",,f_1, f_1 ,f_2," becomes f_1 and f_2: blanks are dropped, IDs trimmed and
    // repeats merged in the order of first use. Merging comes before the limit of ten, so eleven
    // IDs with f_1 twice are accepted as ten. A missing action becomes scan, a blank group becomes
    // no group, and the folder_id is ignored for this card.
    const auto expected = FolderCardRequest::recommendations({
        Solution{"Clean Xcode junk", "old builds", Action::remove, {"f_1", "f_2"}, "dev_cache"},
        Solution{eighty, repeated("r", 160), Action::scan, {}, std::nullopt},
        Solution{"Eleven",
                 "r",
                 Action::run,
                 {"f_1", "f_2", "f_3", "f_4", "f_5", "f_6", "f_7", "f_8", "f_9", "f_10"},
                 std::nullopt},
    });
    EXPECT_EQ(port->requests(), std::vector<FolderCardRequest>{expected});
}

// A folder card can do without solutions: missing or malformed ones give an empty list, where a
// recommendations card would be refused.
TEST(ShowFolderCardHandler, FolderCardWithoutFixesAndUntrimmedId) {
    // Null marks the round in which the solutions key is left out; it is not itself sent. The
    // other round sends an array holding a number.
    for (const CapabilityJSON& malformed :
         {CapabilityJSON(nullptr), CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON(3)})}) {
        const auto port = std::make_shared<FakeFolderCardPort>(FolderCardOutcome::notShown());
        CapabilityArgumentMap arguments{{"card", CapabilityJSON("folder")}, {"folder_id", CapabilityJSON(" f_12 ")}};
        if (!malformed.isNull()) {
            arguments.emplace("solutions", malformed);
        }
        (void)callShowFolderCard(ShowFolderCardHandler(port), arguments);
        // The folder ID keeps its outer spaces, unlike the IDs inside a solution, which are
        // trimmed.
        EXPECT_EQ(port->requests(), std::vector<FolderCardRequest>{FolderCardRequest::folder(" f_12 ", {})});
    }
}

// Follows each outcome of the port to the text and JSON of the answer, for both cards.
TEST(ShowFolderCardHandler, Answers) {
    using Option = AgentAbilitiesCore::FolderCard::Option;
    const Choices withOptions{.options = {Option{.title = "Clean now", .action = Action::cleanUp}},
                              .followUps = {Option{.title = "Show more", .action = Action::continue_}},
                              .guidedCleanup = AgentAbilitiesCore::FolderCard::GuidedCleanup{.steps = {"Step one"}}};
    const std::string notShown(AgentAbilitiesCore::ShowFolderCardTool::Texts::notShownText);
    struct Case {
        std::shared_ptr<FakeFolderCardPort> port;
        std::string text;
        bool isShown;
    };
    // A null port is allowed and answers just like a port that did not show the card: a normal
    // payload with is_shown false, not a failure.
    const std::vector<Case> cases{
        {nullptr, notShown, false},
        {std::make_shared<FakeFolderCardPort>(FolderCardOutcome::notShown()), notShown, false},
        {std::make_shared<FakeFolderCardPort>(FolderCardOutcome::shown(Choices::none)),
         AgentAbilitiesCore::ShowFolderCardTool::Texts::shown(Choices::none), true},
        {std::make_shared<FakeFolderCardPort>(FolderCardOutcome::shown(withOptions)),
         AgentAbilitiesCore::ShowFolderCardTool::Texts::shown(withOptions), true},
    };
    for (const Case& c : cases) {
        // Starts again for each port, because both cards go through the same one: it should hold 1
        // request after the first card and 2 after the second.
        std::size_t calls = 0;
        for (const std::string card : {"folder", "recommendations"}) {
            // Carries both a folder ID and solutions, so the same arguments are valid for either
            // card.
            const auto result =
                callShowFolderCard(ShowFolderCardHandler(c.port), {{"card", CapabilityJSON(card)},
                                                                   {"folder_id", CapabilityJSON("f_1")},
                                                                   {"solutions", solutions({fix("Clean it")})}});
            ASSERT_NE(result.payload(), nullptr);
            // Throws if the payload holds another type of output, which fails the test.
            const auto& output = std::get<AgentAbilitiesCore::FolderCardToolOutput>(result.payload()->value());
            EXPECT_EQ(output.text, c.text);
            // Compares the whole encoded text, so an added field, another key order or a changed
            // schema version fails here.
            EXPECT_EQ(AgentAbilitiesCore::CapabilityPayload::encoder().encode(output.structured),
                      R"({"card":")" + card + R"(","is_shown":)" + (c.isShown ? "true" : "false") +
                          R"(,"kind":"folder_card","schema_version":2})");
            // The port is asked once per call.
            if (c.port) {
                EXPECT_EQ(c.port->requests().size(), ++calls);
            }
        }
    }
    // Without this, the table could pass even if the text ignored the choices.
    EXPECT_NE(AgentAbilitiesCore::ShowFolderCardTool::Texts::shown(withOptions),
              AgentAbilitiesCore::ShowFolderCardTool::Texts::shown(Choices::none));

    // A failure from the port must come back as it is, not as a card that was not shown.
    const auto failure = CapabilityFailure::unavailable("The card surface is busy.", true);
    const auto port = std::make_shared<FakeFolderCardPort>(FolderCardOutcome::failure(failure));
    const auto result = callShowFolderCard(ShowFolderCardHandler(port),
                                           {{"card", CapabilityJSON("folder")}, {"folder_id", CapabilityJSON("f_1")}});
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(*result.failure(), failure);
}

// Compares each value with all the others in its list, so a field missing from an equality
// operator shows up as two entries that count as equal.
TEST(ShowFolderCardHandler, EqualityAndHashGoByCaseThenFields) {
    const Solution a{"Clean", "why", Action::scan, {"f_1"}, std::nullopt};
    // Differs from a in the group alone.
    Solution b = a;
    b.group = "g";
    // Neighbouring entries differ in one respect where possible: the first two in their solutions,
    // the next in the folder ID, then the group. Entries 1 and 3 hold the same solution and differ
    // in the card and its folder ID.
    const std::vector<FolderCardRequest> requests{
        FolderCardRequest::folder("f_1", {}),    FolderCardRequest::folder("f_1", {a}),
        FolderCardRequest::folder("f_2", {a}),   FolderCardRequest::recommendations({a}),
        FolderCardRequest::recommendations({b}), FolderCardRequest::recommendations({a, b})};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        for (std::size_t j = 0; j < requests.size(); ++j) {
            // The loops visit both orders of each pair, so the comparison is also checked for
            // symmetry.
            EXPECT_EQ(requests[i] == requests[j], i == j) << i << " " << j;
        }
        // Equal values must hash alike. Unequal ones may collide by the rules of std::hash, so a
        // difference is checked for one chosen pair below and not for all.
        EXPECT_EQ(std::hash<FolderCardRequest>{}(requests[i]), std::hash<FolderCardRequest>{}(requests[i]));
    }
    EXPECT_NE(std::hash<FolderCardRequest>{}(requests[1]), std::hash<FolderCardRequest>{}(requests[3]));
    EXPECT_EQ(requests[0].kind(), AgentAbilitiesCore::FolderCard::Kind::folder);
    EXPECT_EQ(requests[3].kind(), AgentAbilitiesCore::FolderCard::Kind::recommendations);

    // The last three differ from a in the group, the action and the folder IDs, in that order.
    const std::vector<Solution> solutions{a, b, Solution{"Clean", "why", Action::run, {"f_1"}, std::nullopt},
                                          Solution{"Clean", "why", Action::scan, {}, std::nullopt}};
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        for (std::size_t j = 0; j < solutions.size(); ++j) {
            EXPECT_EQ(solutions[i] == solutions[j], i == j);
        }
    }
    // Shows that the group takes part in the hash.
    EXPECT_NE(std::hash<Solution>{}(a), std::hash<Solution>{}(b));

    // Holds two shown outcomes and two failures, so equality has to look at the choices and the
    // failure as well as the case.
    const std::vector<FolderCardOutcome> outcomes{
        FolderCardOutcome::shown(Choices::none),
        FolderCardOutcome::shown(Choices{.options = {{.title = "x", .action = Action::scan}}}),
        FolderCardOutcome::notShown(), FolderCardOutcome::failure(CapabilityFailure::internalError()),
        FolderCardOutcome::failure(CapabilityFailure::invalidInput("a", "b"))};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        for (std::size_t j = 0; j < outcomes.size(); ++j) {
            EXPECT_EQ(outcomes[i] == outcomes[j], i == j);
        }
    }
    EXPECT_NE(std::hash<FolderCardOutcome>{}(outcomes[0]), std::hash<FolderCardOutcome>{}(outcomes[2]));
    // Two separately built outcomes must hash alike, which rules out a hash based on the object's
    // address.
    EXPECT_EQ(std::hash<FolderCardOutcome>{}(FolderCardOutcome::notShown()),
              std::hash<FolderCardOutcome>{}(outcomes[2]));
}

} // namespace
