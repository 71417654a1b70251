/*
 * Checks the filter that narrows a clean-up tree: reading it from JSON, writing it back, viewing
 * it as a group or category, and testing it against a tree. Parsing accepts exact names and values
 * and otherwise explains what is allowed. A parsed filter can still be refused by check, which
 * looks at the kind of tree and the keys it offers. The failures built for such refusals carry
 * structured data, and the tests compare their JSON text in full.
 */
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityJSON;
using AgentAbilitiesCore::CleanupTreeCategory;
using AgentAbilitiesCore::CleanupTreeKind;
using Key = CleanupTreeFilter::Key;
using ParseError = CleanupTreeFilter::ParseError;

CapabilityJSON json(std::string_view text) {
    return Platform::Foundation::JSONReader::read(text);
}

// Offers every key to check, so that a refusal must come from the kind of tree and not from a
// missing key.
std::set<Key> everyKey() {
    return {AgentAbilitiesCore::CleanupFilterVocabulary::allKeys.begin(),
            AgentAbilitiesCore::CleanupFilterVocabulary::allKeys.end()};
}

// The order is the one in the error message. The last two values, app_leftovers and installers,
// are accepted under group although they are categories and not tree groups.
const std::string groupValues = "user_caches, system_caches, user_logs, system_logs, language_files, "
                                "universal_binaries, xcode_junk, ios_backups, document_versions, broken_login_items, "
                                "broken_preferences, deleted_users, mail_attachments, trash_bins, ai_junk_files, "
                                "local_models, app_leftovers, installers";
// Alphabetical, as the message lists the keys.
const std::string sortedKeys =
    "access_date, app, category, group, kind, plugins, size_class, store, suspicious, tile, unused, vendor";

TEST(CleanupFilterTests, ParseTable) {
    // A row with a message expects a refusal. A row with neither filter nor message expects
    // parsing to succeed with no filter set.
    struct Case {
        std::optional<std::string> argument;
        std::optional<CleanupTreeFilter> filter;
        std::optional<std::string> message;
    };
    // An absent argument and a JSON null both mean no filter, but a null inside the object is a
    // bad value. Names and values are compared exactly, without folding case or trimming spaces.
    // The switches accept only the boolean true: the text "true", the number 1 and false are
    // refused.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"{}", std::nullopt, "must hold exactly 1 member"},
        {R"({"group":"user_caches","tile":"fresh"})", std::nullopt, "must hold exactly 1 member"},
        {R"("group")", std::nullopt, "must hold exactly 1 member"},
        {R"([{"group":"user_caches"}])", std::nullopt, "must hold exactly 1 member"},
        {"true", std::nullopt, "must hold exactly 1 member"},
        {R"({"Group":"user_caches"})", std::nullopt, "Group is not one of: " + sortedKeys},
        {R"({" group":"user_caches"})", std::nullopt, " group is not one of: " + sortedKeys},
        {R"({"unused":true})", CleanupTreeFilter{Key::unused, "true"}, std::nullopt},
        {R"({"plugins":true})", CleanupTreeFilter{Key::plugins, "true"}, std::nullopt},
        {R"({"unused":false})", std::nullopt, "unused must be true"},
        {R"({"unused":"true"})", std::nullopt, "unused must be true"},
        {R"({"suspicious":1})", std::nullopt, "suspicious must be true"},
        {R"({"plugins":null})", std::nullopt, "plugins must be true"},
        {R"({"group":"user_caches"})", CleanupTreeFilter{Key::group, "user_caches"}, std::nullopt},
        {R"({"group":"installers"})", CleanupTreeFilter{Key::group, "installers"}, std::nullopt},
        {R"({"group":7})", std::nullopt, "group must be one of: " + groupValues},
        {R"({"group":"User_Caches"})", std::nullopt, "group must be one of: " + groupValues},
        {R"({"group":" user_caches"})", std::nullopt, "group must be one of: " + groupValues},
        {R"({"tile":"fresh"})", CleanupTreeFilter{Key::tile, "fresh"}, std::nullopt},
        {R"({"tile":"huge"})", std::nullopt, "tile must be one of: apps_32bit, fresh, desktop, documents"},
        {R"({"category":"downloads"})", CleanupTreeFilter{Key::category, "downloads"}, std::nullopt},
        {R"({"category":["downloads"]})", std::nullopt,
         "category must be one of: app_leftovers, installers, large_old_files, duplicates, similar_images, "
         "downloads"},
        {R"({"size_class":"huge"})", CleanupTreeFilter{Key::sizeClass, "huge"}, std::nullopt},
        {R"({"vendor":"other"})", CleanupTreeFilter{Key::vendor, "other"}, std::nullopt},
        {R"({"store":"itunes"})", std::nullopt, "store must be one of: app_store, quorvi, steam, battle_net, other"},
    };
    for (const auto& c : cases) {
        const auto label = c.argument.value_or("(absent)");
        // Both branches must yield an optional, so the parsed JSON is wrapped explicitly to go
        // with nullopt.
        const auto parsed =
            CleanupTreeFilter::parse(c.argument ? std::optional<CapabilityJSON>(json(*c.argument)) : std::nullopt);
        if (c.message) {
            ASSERT_FALSE(parsed.has_value()) << label;
            EXPECT_EQ(parsed.error().message(), *c.message) << label;
        } else {
            // The error text is safe to stream here, since GoogleTest evaluates the streamed part
            // only when the assertion fails.
            ASSERT_TRUE(parsed.has_value()) << label << ": " << parsed.error().message();
            EXPECT_EQ(*parsed, c.filter) << label;
            // The parse result holds an optional filter, so success may still mean none. When
            // there is one, writing it as JSON and parsing that must give the same filter back.
            if (*parsed) {
                EXPECT_EQ(CleanupTreeFilter::parse((*parsed)->json()), parsed) << label;
            }
        }
    }
    // Beyond the message, the error says whether the key or the value was wrong. Here the key is
    // unknown, so the unsuitable value 1 is not what gets reported.
    EXPECT_EQ(CleanupTreeFilter::parse(json(R"({"Group":1})")).error(), ParseError::unknownKey("Group"));
    EXPECT_EQ(CleanupTreeFilter::parse(json(R"({"group":1})")).error(), ParseError::badValue("group"));
    // The same name in a different kind of error must not compare equal.
    EXPECT_NE(ParseError::badValue("group"), ParseError::unknownKey("group"));
}

TEST(CleanupFilterTests, JSONAndViews) {
    EXPECT_EQ(CleanupTreeFilter(Key::plugins, "true").json(), json(R"({"plugins":true})"));
    // The constructor takes the value as it is; checking belongs to parse. A switch is written as
    // true only for the exact text "true", so "True" comes out as false.
    EXPECT_EQ(CleanupTreeFilter(Key::unused, "True").json(), json(R"({"unused":false})"));
    EXPECT_EQ(CleanupTreeFilter(Key::store, "quorvi").json(), json(R"({"store":"quorvi"})"));

    // A group filter has two views, and for each value here at most one applies: installers is a
    // leftovers category, user_caches a tree group.
    const CleanupTreeFilter installers{Key::group, "installers"};
    EXPECT_EQ(installers.group(), std::nullopt);
    EXPECT_EQ(installers.leftoversGroup(), CleanupTreeCategory::installers);
    const CleanupTreeFilter caches{Key::group, "user_caches"};
    EXPECT_EQ(caches.group(), CleanupTreeGroup::userCaches);
    EXPECT_EQ(caches.leftoversGroup(), std::nullopt);
    // "duplicates" is a category, but not one that may be given as a group, so this view is empty.
    EXPECT_EQ(CleanupTreeFilter(Key::group, "duplicates").leftoversGroup(), std::nullopt);
    EXPECT_EQ(CleanupTreeFilter(Key::category, "duplicates").category(), CleanupTreeCategory::duplicates);
    EXPECT_EQ(CleanupTreeFilter(Key::category, "nope").category(), std::nullopt);
    // The key counts as well as the value: app_leftovers under tile is no leftovers group.
    EXPECT_EQ(CleanupTreeFilter(Key::tile, "app_leftovers").leftoversGroup(), std::nullopt);

    // The value "x" has no meaning for any key, so the result shows which keys belong to the
    // uninstaller by themselves.
    for (const auto key : AgentAbilitiesCore::CleanupFilterVocabulary::allKeys) {
        const bool own = key == Key::unused || key == Key::suspicious || key == Key::store || key == Key::vendor ||
                         key == Key::plugins;
        EXPECT_EQ(CleanupTreeFilter(key, "x").isUninstallers(), own) << Platform::Foundation::rawValue(key);
    }
    // For tile the value decides: apps_32bit belongs to the uninstaller, fresh does not.
    EXPECT_TRUE(CleanupTreeFilter(Key::tile, "apps_32bit").isUninstallers());
    EXPECT_FALSE(CleanupTreeFilter(Key::tile, "fresh").isUninstallers());

    const std::hash<CleanupTreeFilter> hash;
    EXPECT_EQ(hash(caches), hash(CleanupTreeFilter{Key::group, "user_caches"}));
    // The value is the same in both filters, so the key must take part in the hash.
    EXPECT_NE(hash(caches), hash(CleanupTreeFilter{Key::category, "user_caches"}));
}

// An empty result from check means the filter fits. For that the kind of tree must support it and
// the tree must offer its key.
TEST(CleanupFilterTests, CheckAgainstATree) {
    const CleanupTreeFilter fresh{Key::tile, "fresh"};
    EXPECT_EQ(fresh.check(CleanupTreeKind::duplicates, everyKey()), std::nullopt);
    EXPECT_EQ(fresh.check(CleanupTreeKind::heapView, {Key::tile}), std::nullopt);
    // The same filter on the same kind of tree passed just above; here it is refused because tile
    // is not among the offered keys.
    EXPECT_NE(fresh.check(CleanupTreeKind::heapView, {Key::kind}), std::nullopt);
    EXPECT_NE(CleanupTreeFilter(Key::group, "user_caches").check(CleanupTreeKind::junk, {}), std::nullopt);
    // The reverse case: every key is offered, yet this kind of tree does not take the filter.
    EXPECT_NE(CleanupTreeFilter(Key::unused, "true").check(CleanupTreeKind::purgeable, everyKey()), std::nullopt);

    const auto failure = fresh.check(CleanupTreeKind::junk, everyKey());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code(), "invalid_input");
    // Although every key was offered, allowed names just group, the one key that suits a junk
    // tree. Its list stops at local_models, without the two leftovers categories that parsing
    // accepts under group.
    EXPECT_EQ(failure->message(),
              R"({"allowed":{"group":["user_caches","system_caches","user_logs","system_logs","language_files",)"
              R"("universal_binaries","xcode_junk","ios_backups","document_versions","broken_login_items",)"
              R"("broken_preferences","deleted_users","mail_attachments","trash_bins","ai_junk_files",)"
              R"("local_models"]},"code":"invalid_input","filter":{"tile":"fresh"},"reason":"filter_not_in_module"})");

    // The failure wraps a plain invalid_input and adds data to it. Code that knows only the plain
    // failure can still compare the inner one.
    const auto* wrapped = std::get_if<CapabilityFailure::WithData>(&failure->value());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(*wrapped->inner, CapabilityFailure::invalidInput("filter", "filter_not_in_module"));
    EXPECT_EQ(wrapped->data.reason, "filter_not_in_module");

    // Of the offered keys, tile is narrowed to the one value that suits an uninstaller tree, and
    // unused is listed with the boolean true instead of text.
    const auto switches = ChatFailure::filterNotInModule(
        CleanupTreeFilter{Key::vendor, "Apple"},
        CleanupTreeFilter::allowed(CleanupTreeKind::uninstaller, {Key::unused, Key::tile}));
    // Refers into switches, which therefore has to be a named variable that outlives it.
    const auto& data = std::get<CapabilityFailure::WithData>(switches.value()).data.data;
    EXPECT_EQ(data.at("allowed"), json(R"({"tile":["apps_32bit"],"unused":[true]})"));
    EXPECT_EQ(data.at("filter"), json(R"({"vendor":"Apple"})"));
}

TEST(CleanupFilterTests, BadArgumentData) {
    // An absent allowed list and an empty one differ: the first leaves the member out of the
    // message, the second writes an empty array.
    struct Case {
        std::optional<std::vector<std::string>> allowed;
        std::optional<std::string> rule;
        std::string message;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, R"({"code":"invalid_input","field":"filter","reason":"bad_argument"})"},
        {std::vector<std::string>{}, std::nullopt,
         R"({"allowed":[],"code":"invalid_input","field":"filter","reason":"bad_argument"})"},
        {std::vector<std::string>{"a", "b"}, "must hold exactly 1 member",
         R"({"allowed":["a","b"],"code":"invalid_input","field":"filter","reason":"bad_argument",)"
         R"("rule":"must hold exactly 1 member"})"},
    };
    for (const auto& c : cases) {
        const auto failure = ChatFailure::badArgument("filter", c.allowed, c.rule);
        EXPECT_EQ(failure.code(), "invalid_input");
        EXPECT_EQ(failure.message(), c.message);
        // The inner failure is the same in each row, whichever extra members the message has.
        EXPECT_EQ(*std::get<CapabilityFailure::WithData>(failure.value()).inner,
                  CapabilityFailure::invalidInput("filter", "bad_argument"));
    }
    // A rule can come without an allowed list, and the field name is taken from the first
    // argument.
    EXPECT_EQ(ChatFailure::badArgument("rows", std::nullopt, "required").message(),
              R"({"code":"invalid_input","field":"rows","reason":"bad_argument","rule":"required"})");
}

} // namespace
