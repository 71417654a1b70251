#include "StringsTestSupport.hpp"

#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>
#include <MailboxGateway/Transport/GmailHistoryPage.hpp>
#include <MailboxGateway/Transport/GmailLabelChange.hpp>

#include <gtest/gtest.h>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Data;
using Scope = GmailHistoryScope;
using Testing::Strings;

std::optional<GmailHistoryPage> parse(const std::string& body, Scope scope) {
    return GmailHistoryPage::parse(Data::fromString(body), scope);
}

TEST(GmailHistoryPageParse, EdgeTable) {
    const std::string record = R"({"labelsAdded": [{"message": {"id": "a"}, "labelIds": ["INBOX"]}],
                                   "labelsRemoved": [{"message": {"id": "b"}, "labelIds": ["UNREAD", "X"]}],
                                   "messagesAdded": [{"message": {"id": "c"}}],
                                   "messagesDeleted": [{"message": {"id": "d"}}]})";
    const GmailHistoryLabelChange addA{"a", {"INBOX"}, {}};
    const GmailHistoryLabelChange removeB{"b", {}, {"UNREAD", "X"}};
    struct Case {
        std::string name;
        std::string body;
        Scope scope;
        std::optional<GmailHistoryPage> page;
    };
    const std::vector<Case> cases = {
        {"empty object", "{}", Scope::labelsAndMessages, GmailHistoryPage{Scope::labelsAndMessages, {}, {}, {}, {}}},
        {"array", "[]", Scope::labels, std::nullopt},
        {"not JSON", "history", Scope::labels, std::nullopt},
        {"empty body", "", Scope::messages, std::nullopt},
        {"all kinds", R"({"history": [)" + record + R"(], "nextPageToken": "n", "historyId": "9"})",
         Scope::labelsAndMessages, GmailHistoryPage{Scope::labelsAndMessages, {addA, removeB}, {"c"}, {"d"}, "n"}},
        {"scope labels reads no message lists", R"({"history": [)" + record + "]}", Scope::labels,
         GmailHistoryPage{Scope::labels, {addA, removeB}, {}, {}, {}}},
        {"scope messages reads no label changes", R"({"history": [)" + record + "]}", Scope::messages,
         GmailHistoryPage{Scope::messages, {}, {"c"}, {"d"}, {}}},
        {"one string element voids every record", R"({"history": [)" + record + R"(, "x"], "nextPageToken": "n"})",
         Scope::labelsAndMessages, GmailHistoryPage{Scope::labelsAndMessages, {}, {}, {}, "n"}},
        {"empty and mixed label lists are skipped",
         R"({"history": [{"labelsAdded": [{"message": {"id": "a"}, "labelIds": []},
                                          {"message": {"id": "b"}, "labelIds": ["INBOX", 3]},
                                          {"message": {"id": 4}, "labelIds": ["INBOX"]},
                                          {"labelIds": ["INBOX"]},
                                          {"message": {"id": "e"}, "labelIds": ["STARRED"]}]}]})",
         Scope::labels, GmailHistoryPage{Scope::labels, {{"e", {"STARRED"}, {}}}, {}, {}, {}}},
        {"a label list holding a non-object is not read",
         R"({"history": [{"labelsAdded": [{"message": {"id": "a"}, "labelIds": ["X"]}, 1],
                          "labelsRemoved": [{"message": {"id": "b"}, "labelIds": ["Y"]}]}]})",
         Scope::labels, GmailHistoryPage{Scope::labels, {{"b", {}, {"Y"}}}, {}, {}, {}}},
        {"an id added twice is kept twice",
         R"({"history": [{"messagesAdded": [{"message": {"id": "a"}}]},
                         {"messagesAdded": [{"message": {"id": "a"}}, {"message": {}}, {"message": {"id": ""}}]}],
             "nextPageToken": 5})",
         Scope::messages, GmailHistoryPage{Scope::messages, {}, {"a", "a", ""}, {}, {}}},
        {"an empty token is a token", R"({"nextPageToken": ""})", Scope::labels,
         GmailHistoryPage{Scope::labels, {}, {}, {}, ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.body, c.scope), c.page) << c.name;
    }
}

TEST(GmailHistoryPageParse, MessageIDsOfOneList) {
    using Platform::Foundation::JSONValue;
    EXPECT_TRUE(GmailHistoryPage::messageIDs(nullptr).empty());
    const JSONValue text("x");
    EXPECT_TRUE(GmailHistoryPage::messageIDs(&text).empty());
}

TEST(GmailHistoryLabels, ApplyingChanges) {
    using Sets = GmailLabelSets;
    struct Case {
        std::string name;
        std::vector<GmailHistoryLabelChange> changes;
        Sets expected;
    };
    const Sets stored = {{"m", {"UNREAD"}}};
    const std::vector<Case> cases = {
        {"an absent id creates nothing", {{"x", {"INBOX"}, {}}}, stored},
        {"a label already present", {{"m", {"UNREAD"}, {}}}, stored},
        {"add then remove INBOX", {{"m", {"INBOX"}, {}}, {"m", {}, {"INBOX"}}}, {{"m", {"UNREAD"}}}},
        {"remove then add INBOX", {{"m", {}, {"INBOX"}}, {"m", {"INBOX"}, {}}}, {{"m", {"UNREAD", "INBOX"}}}},
        {"remove UNREAD", {{"m", {}, {"UNREAD", "NOPE"}}}, {{"m", {}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applyLabelChanges(c.changes, stored), c.expected) << c.name;
    }
    EXPECT_EQ(GmailLabelChange::markRead(), (GmailLabelChange{{}, {"UNREAD"}}));
}

TEST(GmailListingCheckpointValues, CompletenessAndAbsorbing) {
    EXPECT_FALSE((GmailListingCheckpoint{"1", "p", {"a"}}).isComplete());
    EXPECT_TRUE((GmailListingCheckpoint{"1", std::nullopt, {}}).isComplete());

    GmailHistoryDelta delta;
    absorbHistoryPage({{"c", {"X"}, {}}}, {"a", "b"}, {"a"}, delta);
    EXPECT_EQ(delta.touchedCount, 3);
    absorbHistoryPage({{"a", {}, {"X"}}}, {"d"}, {}, delta);
    EXPECT_EQ(delta.added, (Strings{"a", "b", "d"}));
    EXPECT_EQ(delta.deleted, (Strings{"a"}));
    EXPECT_EQ(delta.labelChanges.size(), 2U);
    EXPECT_EQ(delta.touchedCount, 4);
    EXPECT_EQ(delta.touched, (std::unordered_set<std::string>{"a", "b", "c", "d"}));
}

TEST(GmailListingCheckpointValues, TrashedIDs) {
    EXPECT_EQ(trashedIDs({{"a", {"TRASH"}, {}},
                          {"a", {}, {"TRASH"}},
                          {"b", {}, {"TRASH"}},
                          {"b", {"TRASH"}, {}},
                          {"b", {"INBOX"}, {}},
                          {"c", {"TRASH"}, {}},
                          {"c", {}, {"INBOX"}}}),
              (std::unordered_set<std::string>{"b", "c"}));
}

TEST(GmailListingCheckpointValues, MergeTable) {
    const auto trashed = [](std::string id) { return GmailHistoryLabelChange{std::move(id), {"TRASH"}, {}}; };
    const auto untrashed = [](std::string id) { return GmailHistoryLabelChange{std::move(id), {}, {"TRASH"}}; };
    struct Case {
        std::string name;
        Strings stored;
        Strings added;
        Strings deleted;
        std::vector<GmailHistoryLabelChange> changes;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"empty delta removes stored duplicates", {"s1", "s2", "s1", "s3", "s2"}, {}, {}, {}, {"s1", "s2", "s3"}},
        {"new ids newest first in front", {"s1"}, {"A", "B"}, {}, {}, {"B", "A", "s1"}},
        {"added and deleted, stored and deleted", {"s1", "s2"}, {"A", "B"}, {"A", "s2"}, {}, {"B", "s1"}},
        {"an added id already stored keeps its place", {"s1", "s2"}, {"s2"}, {}, {}, {"s1", "s2"}},
        {"TRASH added then removed, stored", {"s1", "s2"}, {}, {}, {trashed("s1"), untrashed("s1")}, {"s1", "s2"}},
        {"TRASH added then removed, unknown", {"s1"}, {}, {}, {trashed("u"), untrashed("u")}, {"u", "s1"}},
        {"last change adds TRASH", {"s1", "s2"}, {"A"}, {}, {untrashed("s1"), trashed("s1"), trashed("A")}, {"s2"}},
        {"a label change of a stored id keeps its place",
         {"s1", "s2", "s3"},
         {},
         {},
         {{"s2", {"X"}, {}}},
         {"s1", "s2", "s3"}},
        {"an id both added and changed comes once",
         {"s1"},
         {"A"},
         {},
         {{"A", {"X"}, {}}, {"B", {"X"}, {}}},
         {"A", "B", "s1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mergeHistoryDelta(c.stored, c.added, c.deleted, c.changes), c.expected) << c.name;
    }
}

} // namespace
} // namespace MailboxGateway
