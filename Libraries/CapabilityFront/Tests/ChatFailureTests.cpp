/*
 * Pins the code and the exact JSON message of the failures the chat can be given. A table pairs a
 * call to a builder with its expected texts and one loop checks them all, so a new builder needs
 * only a new entry. Two further tests look past the message: one at the plain failure wrapped
 * inside, which the chat text does not show, and one at the raw strings of the reason enums. The
 * texts are compared character by character, so renaming a key or rewording a rule breaks them.
 */
#include <CapabilityFront/Cleanup/ChatFailure.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CleanupEmpty;
using AgentAbilitiesCore::ResultSchemaV2::PermissionNotice;
using Platform::Foundation::JSONObject;

// One row of the table. The failure is built while the table is being filled, so the loop only
// reads finished values.
struct Case {
    const char* name;
    CapabilityFailure failure;
    // Held apart from the message because code() is a separate call; the same word must also stand
    // under "code" in the message.
    std::string code;
    // Complete JSON with its keys in alphabetical order at every depth, so "allowed" comes before
    // "code" and "app" before "categories".
    std::string message;
};

// Many builders have entries with and without an optional argument, since leaving out a key,
// writing null and writing an empty list mean different things to the reader of the message.
TEST(ChatFailureTests, EveryBuilderGivesItsCodeAndMessage) {
    // Used by the permissionRequired entry, which must spread the notice into app, categories,
    // loss and name.
    const std::vector<PermissionNotice> notices{
        PermissionNotice{"full_disk_access", "Sparrowick", {"Mail Attachments"}, PermissionNotice::Loss::nothingFound}};
    // A missing optional is not treated alike everywhere. Without allowed values badArgument omits
    // the key, while an empty list is written as []; selectionChanged writes a missing version as
    // null, and ambiguousApp does so for a missing bundle ID. The last argument of ambiguousName
    // and nameNotFound, "names", does not appear in the message. In scanExpired the time ends in
    // .75 seconds, yet the text says 10:15:00Z: the fraction is cut off, not rounded up to
    // 10:15:01.
    const std::vector<Case> cases{
        {"badArgument rule", ChatFailure::badArgument("rows", std::nullopt, "required"), "invalid_input",
         R"({"code":"invalid_input","field":"rows","reason":"bad_argument","rule":"required"})"},
        {"badArgument bare", ChatFailure::badArgument("view", std::nullopt, std::nullopt), "invalid_input",
         R"({"code":"invalid_input","field":"view","reason":"bad_argument"})"},
        {"badArgument empty allowed", ChatFailure::badArgument("view", std::vector<std::string>{}, std::nullopt),
         "invalid_input", R"({"allowed":[],"code":"invalid_input","field":"view","reason":"bad_argument"})"},
        {"argumentCombination", ChatFailure::argumentCombination("names", "not with rows"), "invalid_input",
         R"({"code":"invalid_input","field":"names","reason":"argument_combination","rule":"not with rows"})"},
        {"nothingNamed", ChatFailure::nothingNamed(), "invalid_input",
         R"({"code":"invalid_input","reason":"nothing_named","rule":"pass rows, names or a filter to act on, or reset_to smart or none"})"},
        {"partWithoutAnApp", ChatFailure::partWithoutAnApp(), "invalid_input",
         R"({"code":"invalid_input","field":"part","reason":"bad_argument","rule":"part goes only with an app or plugin of the Uninstaller"})"},
        {"nothingToShow", ChatFailure::nothingToShow(CleanupEmpty::nothingSelectable, std::nullopt), "invalid_input",
         R"({"code":"invalid_input","empty":"nothing_selectable","reason":"nothing_to_show"})"},
        {"nothingToShow totals",
         ChatFailure::nothingToShow(CleanupEmpty::viewEmpty, CapabilityJSON(JSONObject{{"bytes", 0}})), "invalid_input",
         R"({"code":"invalid_input","empty":"view_empty","reason":"nothing_to_show","totals":{"bytes":0}})"},
        {"lastCopyOfGroup", ChatFailure::lastCopyOfGroup({"a", "b"}), "invalid_input",
         R"({"code":"invalid_input","node_ids":["a","b"],"reason":"last_copy_of_group"})"},
        {"emptiesSet", ChatFailure::emptiesSet({"c"}), "invalid_input",
         R"({"code":"invalid_input","node_ids":["c"],"reason":"empties_set"})"},
        {"ambiguousName", ChatFailure::ambiguousName("Note", {"Notes", "Notion"}, std::nullopt, "names"),
         "invalid_input",
         R"({"candidates":["Notes","Notion"],"code":"invalid_input","name":"Note","reason":"ambiguous_name"})"},
        {"ambiguousName total", ChatFailure::ambiguousName("N", {"Notes"}, 7, "names"), "invalid_input",
         R"({"candidates":["Notes"],"code":"invalid_input","name":"N","reason":"ambiguous_name","total":7})"},
        {"nameNotFound", ChatFailure::nameNotFound("Zed", {}, std::nullopt, "names"), "invalid_input",
         R"({"code":"invalid_input","name":"Zed","reason":"name_not_found","similar":[]})"},
        {"nameNotFound because", ChatFailure::nameNotFound("Zed", {"Zen"}, CleanupNameNotFound::notListed, "names"),
         "invalid_input",
         R"({"because":"not_listed","code":"invalid_input","name":"Zed","reason":"name_not_found","similar":["Zen"]})"},
        {"unknownNode", ChatFailure::unknownNode("n9"), "invalid_input",
         R"({"code":"invalid_input","node_id":"n9","reason":"unknown_node"})"},
        {"cannotBeSelected", ChatFailure::cannotBeSelected("n1", CleanupCannotBeSelected::pickedByUser, std::nullopt),
         "invalid_input",
         R"({"because":"picked_by_user","code":"invalid_input","node_id":"n1","reason":"cannot_be_selected"})"},
        {"cannotBeSelected part",
         ChatFailure::cannotBeSelected("n1", CleanupCannotBeSelected::partRequired, std::string("app7")),
         "invalid_input",
         "{\"app_node_id\":\"app7\",\"because\":\"part_required\",\"code\":\"invalid_input\",\"node_id\":\"n1\","
         "\"reason\":\"cannot_be_selected\",\"rule\":\"on the app's row (app_node_id), pass part: app to uninstall the "
         "app, or app_data to reset it \u2014 remove its data and keep the app\"}"},
        {"selectionChanged none", ChatFailure::selectionChanged(std::nullopt), "invalid_input",
         R"({"code":"invalid_input","reason":"selection_changed","selection_version":null})"},
        {"selectionChanged version", ChatFailure::selectionChanged(std::string("v2")), "invalid_input",
         R"({"code":"invalid_input","reason":"selection_changed","selection_version":"v2"})"},
        {"scanNotFound", ChatFailure::scanNotFound({CapabilityJSON(JSONObject{{"scan_id", "s1"}})}), "scan_not_found",
         R"({"code":"scan_not_found","stored_scans":[{"scan_id":"s1"}]})"},
        {"scanExpired", ChatFailure::scanExpired(Platform::Foundation::Date::fromTimeIntervalSince1970(1741083300.75)),
         "scan_expired", R"({"cleanable_until":"2025-03-04T10:15:00Z","code":"scan_expired"})"},
        {"permissionRequired", ChatFailure::permissionRequired(notices), "permission_required",
         R"({"ask_with":"open_full_disk_access_settings","code":"permission_required","permissions":[{"app":"Sparrowick","categories":["Mail Attachments"],"loss":"nothing_found","name":"full_disk_access"}],"then":"permissions_asked"})"},
        {"appNotFound", ChatFailure::appNotFound("Zed", {"Zen"}), "unavailable",
         R"({"code":"unavailable","list_with":"list_installed_apps","name":"Zed","reason":"app_not_found","similar":["Zen"]})"},
        {"ambiguousApp",
         ChatFailure::ambiguousApp("Notes", {{"Notes", std::nullopt, true}, {"Notes", std::string("com.n"), false}}),
         "unavailable",
         R"({"candidates":[{"bundle_id":null,"in_trash":true,"name":"Notes"},{"bundle_id":"com.n","in_trash":false,"name":"Notes"}],"code":"unavailable","name":"Notes","reason":"ambiguous_app"})"},
        {"ownApp", ChatFailure::ownApp("Sparrowick"), "unavailable",
         R"({"code":"unavailable","name":"Sparrowick","reason":"own_app"})"},
        {"folderNotFound", ChatFailure::folderNotFound("Docs", {}, 0), "unavailable",
         R"({"candidates":[],"code":"unavailable","find_with":"find_folders","folder":"Docs","reason":"folder_not_found","total":0})"},
        {"folder", ChatFailure::folder("not_a_folder", "Notes"), "unavailable",
         R"({"code":"unavailable","folder":"Notes","reason":"not_a_folder"})"},
        {"nameSearchUnavailable", ChatFailure::nameSearchUnavailable(), "unavailable",
         R"({"code":"unavailable","reason":"name_search_unavailable","then":"ask_for_path"})"},
        {"spotlightOff", ChatFailure::spotlightOff("search"), "unavailable",
         R"({"code":"unavailable","need":"search","reason":"spotlight_off"})"},
        {"standardSelectsEveryCopy", ChatFailure::standardSelectsEveryCopy(), "unavailable",
         R"({"code":"unavailable","reason":"standard_selects_every_copy"})"},
        {"moduleMissing", ChatFailure::moduleMissing(), "unavailable",
         R"({"code":"unavailable","reason":"module_missing"})"},
    };
    for (const auto& testCase : cases) {
        // Adds the entry's name to failures reported inside this pass of the loop; without it they
        // would all point to the same two lines.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.failure.code(), testCase.code);
        // Both checks are non-fatal, so one wrong entry does not hide the ones after it.
        EXPECT_EQ(testCase.failure.message(), testCase.message);
    }
    // The overload without arguments returns just the reason word, the same one the full failure
    // writes under "reason".
    EXPECT_EQ(ChatFailure::folderNotFound(), "folder_not_found");
}

// The added data must not replace the plain failure underneath, because code that knows only the
// plain kinds reads it through inner or base().
TEST(ChatFailureTests, InnerFailuresKeepTheirShape) {
    const auto& partless = std::get<CapabilityFailure::WithData>(ChatFailure::partWithoutAnApp().value());
    // The rule text belongs to the added data only; the inner failure keeps just the field and the
    // reason.
    EXPECT_EQ(*partless.inner, CapabilityFailure::invalidInput("part", "bad_argument"));
    const auto cannot = ChatFailure::cannotBeSelected("n1", CleanupCannotBeSelected::notSelectable, std::nullopt);
    // The node ID has to stay readable from the base failure, not only as text in the message.
    EXPECT_EQ(cannot.base().unselectableNodeID(), "n1");
    const auto permissionFailure = ChatFailure::permissionRequired({});
    const auto& permission = std::get<CapabilityFailure::WithData>(permissionFailure.value());
    // An empty list of notices is accepted and still gives a permission failure, with its reason
    // word held by the inner failure.
    EXPECT_EQ(*permission.inner, CapabilityFailure::permissionRequired({}, "permission_required"));
    // No reason is set in the data, which agrees with the permissionRequired message above having
    // no "reason" key.
    EXPECT_FALSE(permission.data.reason.has_value());
    const auto ownFailure = ChatFailure::ownApp("x");
    const auto& own = std::get<CapabilityFailure::WithData>(ownFailure.value());
    // The inner failure carries the reason word but not the name that was passed in.
    EXPECT_EQ(*own.inner, CapabilityFailure::unavailable("own_app", false));
}

// The raw values are the snake_case words used in the messages. Another case, or the enumerator's
// own spelling as in ownApp, gives no value rather than a guess.
TEST(ChatFailureTests, RawValuesMatchExactly) {
    using Platform::Foundation::fromRawValue;
    EXPECT_EQ(fromRawValue<CleanupCannotBeSelected>("part_required"), CleanupCannotBeSelected::partRequired);
    EXPECT_EQ(fromRawValue<CleanupCannotBeSelected>("Part_Required"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanupNameNotFound>("own_app"), CleanupNameNotFound::ownApp);
    EXPECT_EQ(fromRawValue<CleanupNameNotFound>("ownApp"), std::nullopt);
}

} // namespace
