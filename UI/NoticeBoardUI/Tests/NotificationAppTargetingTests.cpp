/*
 * Checks how two JSON lists of app identifiers become a targeting value, and how that value
 * becomes a verdict once the installed apps are known. Each table row takes one JSON text through
 * decoding, the description of its fault and the eligibility test. The installed apps are supplied
 * by a lambda that also logs each question, so the rows pin where the test stops as well as what
 * it answers. Further tests read a single key, encode values back to JSON and fix the wording of
 * the hidden reasons. No state is shared between the tests, so they can run in any order.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAppEligibility.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAppTargeting.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::Malformation;
using NoticeBoardUI::TestSupport::Verdict;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using Key = NotificationAppTargeting::Key;
using Reason = NotificationAppEligibility::HiddenReason;
using IDs = std::set<std::string>;

// Goes through the full decoder, so both lists and the conflict check between them take part;
// `readList`, tested further down, judges one key on its own.
NotificationAppTargeting read(std::string_view json) {
    return JSONDecoder().decode<NotificationAppTargeting>(json);
}

// Pass nullopt for a list that sets no rule. That is not the same as an empty set: an empty list
// in the JSON counts as a malformation. As the arguments are sets, identifiers may be written in
// any order and duplicates vanish.
NotificationAppTargeting restricted(std::optional<IDs> included, std::optional<IDs> excluded) {
    return NotificationAppTargeting::restricted({std::move(included), std::move(excluded)});
}

/// The verdict over `installed`, with the identifiers the test was asked about in the order asked.
std::pair<Verdict, std::vector<std::string>> verdictOver(const NotificationAppTargeting& targeting,
                                                         const IDs& installed) {
    std::vector<std::string> asked;
    // The lambda captures by reference, so `asked` and `installed` must outlive the verdict call.
    // Both do, because the eligibility object stays local to this function.
    const NotificationAppEligibility eligibility{[&](const std::string& id) {
        asked.push_back(id);
        return installed.contains(id);
    }};
    auto verdict = eligibility.verdict(targeting);
    return {std::move(verdict), std::move(asked)};
}

TEST(NotificationAppTargeting, ReadsTheTwoListsIntoRulesOrADescribedMalformation) {
    // One row runs the whole way: `json` decodes to `expected`, and with `installed` present the
    // result is `verdict`, reached by asking about `asked` in that order. `description` is
    // compared only when decoding yields a malformation.
    struct Case {
        std::string name;
        std::string json;
        NotificationAppTargeting expected;
        std::string description; // of the malformation, when there is one
        IDs installed;
        Verdict verdict;
        // Empty where the verdict needs no look at the installed apps, as for unrestricted and
        // malformed values. Otherwise the identifiers come in the sorted order of the sets, not in
        // the order of the JSON.
        std::vector<std::string> asked;
    };
    // A malformed targeting gives a verdict that carries the same malformation, so those rows name
    // it twice: as the decoded value and inside the verdict.
    const auto ignored = [](const Malformation& m) { return Verdict::ignored(m); };
    // The rows fix the order of the checks. A fault in includedApps is reported before one in
    // excludedApps whatever their order in the JSON, and each list is judged before the two are
    // compared: ["a"] against ["a", ""] reports the invalid entry, not the shared "a". With valid
    // lists the included rule is tested first, and if it fails the excluded apps are not asked
    // about.
    const std::vector<Case> cases = {
        {"neither key", "{}", NotificationAppTargeting::unrestricted(), "", {}, Verdict::eligible(), {}},
        {"both null",
         R"({"includedApps": null, "excludedApps": null})",
         NotificationAppTargeting::unrestricted(),
         "",
         {},
         Verdict::eligible(),
         {}},
        {"included as a string",
         R"({"includedApps": "org.example.a"})",
         NotificationAppTargeting::malformed(Malformation::notAList(Key::includedApps)),
         "'includedApps' is not a list of bundle IDs",
         {"org.example.a"},
         ignored(Malformation::notAList(Key::includedApps)),
         {}},
        {"excluded as an object",
         R"({"excludedApps": {}})",
         NotificationAppTargeting::malformed(Malformation::notAList(Key::excludedApps)),
         "'excludedApps' is not a list of bundle IDs",
         {},
         ignored(Malformation::notAList(Key::excludedApps)),
         {}},
        {"excluded holding a number",
         R"({"excludedApps": ["org.example.a", 4]})",
         NotificationAppTargeting::malformed(Malformation::invalidEntry(Key::excludedApps)),
         "'excludedApps' contains a value that is not a non-empty string",
         {},
         ignored(Malformation::invalidEntry(Key::excludedApps)),
         {}},
        {"excluded holding an empty string",
         R"({"excludedApps": ["org.example.a", ""]})",
         NotificationAppTargeting::malformed(Malformation::invalidEntry(Key::excludedApps)),
         "'excludedApps' contains a value that is not a non-empty string",
         {},
         ignored(Malformation::invalidEntry(Key::excludedApps)),
         {}},
        {"empty excluded list",
         R"({"excludedApps": []})",
         NotificationAppTargeting::malformed(Malformation::emptyList(Key::excludedApps)),
         "'excludedApps' is empty",
         {},
         ignored(Malformation::emptyList(Key::excludedApps)),
         {}},
        {"included fault before excluded fault",
         R"({"excludedApps": "x", "includedApps": []})",
         NotificationAppTargeting::malformed(Malformation::emptyList(Key::includedApps)),
         "'includedApps' is empty",
         {},
         ignored(Malformation::emptyList(Key::includedApps)),
         {}},
        {"list fault before conflict",
         R"({"includedApps": ["a"], "excludedApps": ["a", ""]})",
         NotificationAppTargeting::malformed(Malformation::invalidEntry(Key::excludedApps)),
         "'excludedApps' contains a value that is not a non-empty string",
         {},
         ignored(Malformation::invalidEntry(Key::excludedApps)),
         {}},
        {"one shared identifier",
         R"({"includedApps": ["b", "a"], "excludedApps": ["a"]})",
         NotificationAppTargeting::malformed(Malformation::conflict({"a"})),
         R"(["a"] are both included and excluded)",
         {},
         ignored(Malformation::conflict({"a"})),
         {}},
        {"two shared identifiers, sorted",
         R"({"includedApps": ["z.app", "b", "c.app"], "excludedApps": ["c.app", "z.app"]})",
         NotificationAppTargeting::malformed(Malformation::conflict({"c.app", "z.app"})),
         R"(["c.app", "z.app"] are both included and excluded)",
         {},
         ignored(Malformation::conflict({"c.app", "z.app"})),
         {}},
        {"duplicates collapse without conflict",
         R"({"includedApps": ["a", "a"], "excludedApps": ["b", "b"]})",
         restricted(IDs{"a"}, IDs{"b"}),
         "",
         {"a", "b"},
         Verdict::hidden(Reason::everyExcludedAppInstalled),
         {"a", "b"}},
        {"blanks are not trimmed",
         R"({"includedApps": [" "]})",
         restricted(IDs{" "}, std::nullopt),
         "",
         {" "},
         Verdict::eligible(),
         {" "}},
        {"only the second included app installed",
         R"({"includedApps": ["a", "b"]})",
         restricted(IDs{"a", "b"}, std::nullopt),
         "",
         {"b"},
         Verdict::eligible(),
         {"a", "b"}},
        {"included test stops at the first installed app",
         R"({"includedApps": ["a", "b"]})",
         restricted(IDs{"a", "b"}, std::nullopt),
         "",
         {"a"},
         Verdict::eligible(),
         {"a"}},
        {"no included app installed",
         R"({"includedApps": ["a", "b"]})",
         restricted(IDs{"a", "b"}, std::nullopt),
         "",
         {},
         Verdict::hidden(Reason::noIncludedAppInstalled),
         {"a", "b"}},
        {"every excluded app installed",
         R"({"excludedApps": ["x", "y"]})",
         restricted(std::nullopt, IDs{"x", "y"}),
         "",
         {"x", "y"},
         Verdict::hidden(Reason::everyExcludedAppInstalled),
         {"x", "y"}},
        {"excluded test stops at the first missing app",
         R"({"excludedApps": ["x", "y"]})",
         restricted(std::nullopt, IDs{"x", "y"}),
         "",
         {"y"},
         Verdict::eligible(),
         {"x"}},
        {"both rules failing: the included one is reported",
         R"({"includedApps": ["a"], "excludedApps": ["x", "y"]})",
         restricted(IDs{"a"}, IDs{"x", "y"}),
         "",
         {"x", "y"},
         Verdict::hidden(Reason::noIncludedAppInstalled),
         {"a"}},
    };
    // Traced for excluded x and y with only y installed: x is asked about first and is missing,
    // which settles the verdict as eligible, so `asked` holds x alone. With both installed, each
    // has to be asked about before the notification is hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NotificationAppTargeting targeting = read(c.json);
        EXPECT_EQ(targeting, c.expected);
        // A row that expects a fault cannot slip past through a null pointer here, because the
        // comparison above has then failed already.
        if (const Malformation* malformation = targeting.malformation()) {
            EXPECT_EQ(malformation->description(), c.description);
        }
        const auto [verdict, asked] = verdictOver(targeting, c.installed);
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(NotificationAppTargeting, ReadsOneKeyAsNoRuleASetOrAMalformation) {
    // Kept in a named variable so that the object reached through `objectValue()` stays valid for
    // as long as the container may refer to it.
    const auto document =
        Platform::Foundation::JSONReader::read(R"({"includedApps": ["b", "a", "b"], "excludedApps": 3})");
    const Platform::Foundation::KeyedDecodingContainer container(*document.objectValue(), {}, {});
    using Outcome = NotificationAppTargeting::ListOutcome;
    // The duplicate "b" collapses and set order replaces JSON order. The number under excludedApps
    // does not disturb this result, since `readList` judges just the key it is given.
    EXPECT_EQ(NotificationAppTargeting::readList(Key::includedApps, container), Outcome(IDs{"a", "b"}));
    // `std::unexpect` selects the error side of the outcome: a key that is present with a wrong
    // value is a fault.
    EXPECT_EQ(NotificationAppTargeting::readList(Key::excludedApps, container),
              Outcome(std::unexpect, Malformation::notAList(Key::excludedApps)));
    const Platform::Foundation::JSONObject nothing;
    const Platform::Foundation::KeyedDecodingContainer empty(nothing, {}, {});
    // An absent key is a success holding no rule, distinct both from a fault and from an empty
    // set.
    EXPECT_EQ(NotificationAppTargeting::readList(Key::includedApps, empty), Outcome(std::nullopt));
}

TEST(NotificationAppTargeting, WritesSortedListsAndStoresAFaultAsAnEmptyIncludedList) {
    const JSONEncoder encoder;
    // The exact text can be compared because the output order is fixed: includedApps before
    // excludedApps, identifiers sorted within each.
    EXPECT_EQ(encoder.encode(restricted(IDs{"b", "a"}, IDs{"c"})),
              R"({"includedApps":["a","b"],"excludedApps":["c"]})");
    // A missing rule leaves its key out. Writing an empty list instead would turn a valid value
    // into a malformed one on the next read.
    EXPECT_EQ(encoder.encode(restricted(std::nullopt, IDs{"c"})), R"({"excludedApps":["c"]})");
    EXPECT_EQ(encoder.encode(NotificationAppTargeting::unrestricted()), "{}");

    // Takes a fault through storage: the string decodes to notAList(includedApps), is written as
    // an empty includedApps list, and decodes again to emptyList(includedApps). The kind of fault
    // changes but the value stays malformed; had the key been dropped, it would read back as
    // unrestricted.
    const NotificationAppTargeting stored = read(encoder.encode(read(R"({"includedApps": "org.example.a"})")));
    EXPECT_EQ(stored, NotificationAppTargeting::malformed(Malformation::emptyList(Key::includedApps)));
    // What matters after storage is that the notification is still ignored and has not become
    // eligible for everyone.
    EXPECT_EQ(verdictOver(stored, {}).first, Verdict::ignored(Malformation::emptyList(Key::includedApps)));
}

// The texts mirror the two rules: the included one fails when not a single listed app is present,
// the excluded one when not a single listed app is missing.
TEST(NotificationAppEligibility, HiddenReasonsHaveTheirTexts) {
    EXPECT_EQ(description(Reason::noIncludedAppInstalled), "none of the included apps is installed");
    EXPECT_EQ(description(Reason::everyExcludedAppInstalled), "every excluded app is installed");
}

} // namespace
} // namespace NoticeBoardUI
