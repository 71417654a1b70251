/*
 * Drives each registered store through the same parameterized GoogleTest cases, so a difference in
 * behaviour between implementations shows up as a failure under that store's name. A test gets a
 * fresh store, built by its parameter's factory, and a hand-driven clock that the store reads
 * through a callback. Small message descriptions are expanded into full models, persisted under
 * one of two accounts, then read back through the store's public calls. The second account is
 * there to show that reads, updates and removals stay within the account passed in. Expiry and
 * time cutoffs are tested by moving the clock, not by waiting.
 */
#include "StringsTestSupport.hpp"

// One table of the store's contract, run on the encrypted file store, its in-memory twin and the in-memory fake.
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/SQLite/Tests/TemporaryFolder.hpp>

#include <gtest/gtest.h>

#include <atomic>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Date;
using Testing::Strings;
using IDSet = std::unordered_set<std::string>;
constexpr double day = 86'400;

/// A clock that moves only when told and counts its readings.
struct ManualNow {
    // Both values sit behind shared pointers so that the fixture's clock, its copies and the
    // callbacks handed to a store see the same time and the same count. With plain members,
    // advance() would not reach a store that was already built.
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(700'000'000);
    std::shared_ptr<std::atomic<int>> readings = std::make_shared<std::atomic<int>>(0);
    // The callback owns its share of the two values, so it stays valid even if it outlives this
    // object. Each call adds one to readings before it returns the time.
    [[nodiscard]] std::function<Date()> function() const {
        return [seconds = seconds, readings = readings] {
            ++*readings;
            return Date(seconds->load());
        };
    }
    // Can be const because it changes the pointed-to value, not the pointer. The load and the
    // store are two separate steps, so one thread at a time should move the clock.
    void advance(double by) const { seconds->store(seconds->load() + by); }
};

// One row of the test parameters: the name ends up in the test's name, and make builds a new store
// on the given clock. The folder matters to a store that writes files; the others ignore it.
struct StoreKind {
    std::string name;
    std::function<std::shared_ptr<GmailMessagesStorageType>(const ManualNow&, const std::filesystem::path&)> make;
};

std::vector<std::uint8_t> testKey() {
    return std::vector<std::uint8_t>(32, 0x5c);
}

// Gives each in-memory store its own name, "contract-1", then "contract-2" and so on, so that
// tests in one process do not ask for the same one.
std::atomic<int> twinCount = 0;

// A store added here runs through all the tests below without further changes.
const std::vector<StoreKind> kinds = {
    {"EncryptedFile",
     [](const ManualNow& now, const std::filesystem::path& folder) -> std::shared_ptr<GmailMessagesStorageType> {
         return GmailMessagesStorage::open(Platform::Foundation::URL::fileURL(folder / "Mail.sqlite"), testKey(),
                                           now.function())
             .storage;
     }},
    {"InMemoryTwin",
     [](const ManualNow& now, const std::filesystem::path&) -> std::shared_ptr<GmailMessagesStorageType> {
         return std::make_shared<GmailMessagesStorage>("contract-" + std::to_string(++twinCount), now.function());
     }},
    {"Fake",
     [](const ManualNow& now, const std::filesystem::path&) -> std::shared_ptr<GmailMessagesStorageType> {
         return std::make_shared<Testing::FakeMessagesStorage>(now.function());
     }},
};

// Defaults let a test name just the fields it is about. Designated initializers must follow the
// declaration order, so moving a field here can stop the tests from compiling.
struct Message {
    std::string id;
    std::optional<std::int64_t> internalDate = std::nullopt;
    Strings labels = {};
    std::optional<std::string> from = std::nullopt;
    std::optional<std::string> senderEmail = std::nullopt;
    std::vector<GmailAttachmentModel> attachments = {};
    std::optional<std::string> listID = std::nullopt;
    bool listIDKnown = false;
    std::optional<std::string> date = std::nullopt;
    std::optional<std::string> accountEmail = std::nullopt;
    std::optional<std::string> listUnsubscribe = std::nullopt;
};

// The attachment flag and count are derived from the attachment list, and the two flags after
// listUnsubscribe from whether it is set, so a test cannot build a model that contradicts itself.
// Both bodies are filled in so that the load test can show they do not come back.
GmailMessageModel model(const Message& m) {
    return GmailMessageModel(m.id, "t-" + m.id, "snippet " + m.id, "Subject", m.from, m.senderEmail, std::nullopt,
                             m.date, m.internalDate, 1200, "text/plain", m.labels, !m.attachments.empty(),
                             static_cast<std::int64_t>(m.attachments.size()), 10, m.attachments, m.listUnsubscribe,
                             m.listUnsubscribe.has_value(), m.listUnsubscribe.has_value(), m.listID, m.listIDKnown,
                             "plain body", "<p>html</p>", m.accountEmail, "to@x.com");
}

// Keeps the order of the input, so comparing the result with a list also checks how the store
// sorted.
Strings idsOf(const std::vector<GmailMessageModel>& messages) {
    Strings ids;
    for (const auto& message : messages) {
        ids.push_back(message.id());
    }
    return ids;
}

// Member order matters: store is initialized from folder and now, so it must be declared after
// them, and it is destroyed before them. GetParam() works in a member initializer because
// GoogleTest sets the parameter before it constructs the fixture.
class GmailStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    Platform::SQLite::Testing::TemporaryFolder folder;
    ManualNow now;
    std::shared_ptr<GmailMessagesStorageType> store = GetParam().make(now, folder.path());
    const std::string a = "a@x.com";
    const std::string b = "b@x.com";
};

TEST_P(GmailStoreContract, PersistReplacesAndLoadsRebuildTheModel) {
    store->persist({}, a);
    EXPECT_EQ(*now.readings, 0) << "an empty persist reads no clock";
    EXPECT_EQ(store->messageCount(a), 0);

    const GmailAttachmentModel pdf("1", "a.pdf", "application/pdf", 300, "att-1", "cid-1",
                                   Platform::Foundation::Data::fromString("x"));
    const GmailAttachmentModel png("2", std::nullopt, "image/png", 40, std::nullopt, std::nullopt, std::nullopt);
    store->persist({model({.id = "m1",
                           .internalDate = 1'700'000'000'123,
                           .labels = {"INBOX", "INBOX", "UNREAD"},
                           .from = "Ann <Ann@Example.COM>",
                           .attachments = {pdf, png},
                           .accountEmail = b})},
                   a);
    // The empty persist added nothing, so this call read the clock exactly once.
    EXPECT_EQ(*now.readings, 1);
    const double firstTime = now.seconds->load();
    auto loaded = store->loadMessages(a);
    ASSERT_EQ(loaded.size(), 1U);
    const auto& m1 = loaded[0];
    // Persisting keeps label order and duplicates, unlike updateLabels, which stores them sorted
    // and without repeats.
    EXPECT_EQ(m1.labelIds(), (Strings{"INBOX", "INBOX", "UNREAD"}));
    EXPECT_EQ(m1.accountEmail(), a) << "the account passed in, not the model's own";
    EXPECT_TRUE(store->loadMessages(b).empty());
    EXPECT_EQ(m1.senderEmail(), "ann@example.com");
    EXPECT_EQ(m1.senderDomain(), "example.com");
    ASSERT_TRUE(m1.parsedDate());
    // The internal date is in milliseconds: 1'700'000'000'123 becomes 1'700'000'000.123 seconds,
    // with the fraction kept.
    EXPECT_DOUBLE_EQ(m1.parsedDate()->timeIntervalSince1970(), 1'700'000'000.123);
    EXPECT_EQ(m1.bodyPlain(), std::nullopt);
    EXPECT_EQ(m1.bodyHTML(), std::nullopt);
    EXPECT_EQ(m1.to(), "to@x.com");
    // The first attachment comes back without its last two values, "cid-1" and the data, while
    // "att-1" survives. The second never had them, so it compares equal to the original.
    EXPECT_EQ(
        m1.attachments(),
        (std::vector<GmailAttachmentModel>{
            GmailAttachmentModel("1", "a.pdf", "application/pdf", 300, "att-1", std::nullopt, std::nullopt), png}));

    // Persisting the same id again replaces the whole message: labels and attachments from the
    // first call must not linger. Moving the clock first makes the two write times
    // distinguishable.
    now.advance(60);
    store->persist({model({.id = "m1", .internalDate = 1'700'000'000'123, .labels = {"STARRED"}})}, a);
    loaded = store->loadMessages(a);
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0].labelIds(), Strings{"STARRED"});
    EXPECT_TRUE(loaded[0].attachments().empty());
    // The cutoff is exclusive. A message still stamped with firstTime would be found here; one
    // stamped firstTime + 60 first appears with the cutoff half a second later.
    EXPECT_TRUE(store->messageIDs(a, Date(firstTime + 60)).empty()) << "fetched_at moved to the second call";
    EXPECT_EQ(store->messageIDs(a, Date(firstTime + 60.5)), IDSet{"m1"});
}

TEST_P(GmailStoreContract, LoadOrdersAndDerivedFields) {
    store->persist({model({.id = "c", .internalDate = 5}), model({.id = "undated", .date = "not a date"}),
                    model({.id = "a", .internalDate = 5}), model({.id = "new", .internalDate = 9}),
                    model({.id = "list", .internalDate = 1, .listID = "news.x.com", .listIDKnown = false}),
                    model({.id = "known", .internalDate = 2, .listID = "news.x.com", .listIDKnown = true})},
                   a);
    // Newest first, with ties broken by id: "a" and "c" share date 5 and were persisted in the
    // opposite order. A message without a usable date goes last.
    EXPECT_EQ(idsOf(store->loadMessages(a)), (Strings{"new", "a", "c", "known", "list", "undated"}));
    EXPECT_EQ(store->messageIDsNewestFirst(a), (Strings{"new", "a", "c", "known", "list", "undated"}));
    // The order of the request has no effect on the result, and an id that is not stored is
    // skipped without an error.
    const auto byID = store->loadMessages({"undated", "list", "missing", "new", "known"}, a);
    EXPECT_EQ(idsOf(byID), (Strings{"new", "known", "list", "undated"}));
    EXPECT_TRUE(store->loadMessages(std::vector<std::string>{}, a).empty());
    for (const auto& message : store->loadMessages(a)) {
        if (message.id() == "list") {
            EXPECT_EQ(message.listID(), std::nullopt) << "a list id is read only when known";
            EXPECT_FALSE(message.hasListIDInformation());
        } else if (message.id() == "known") {
            EXPECT_EQ(message.listID(), "news.x.com");
            EXPECT_TRUE(message.hasListIDInformation());
        } else if (message.id() == "undated") {
            // It has no internal date, and its date text cannot be parsed, so nothing is left to
            // derive a date from.
            EXPECT_EQ(message.parsedDate(), std::nullopt);
        }
    }
}

TEST_P(GmailStoreContract, IdentifierQueriesAndRemoval) {
    store->persist({model({.id = "m1"}), model({.id = "m2"}), model({.id = "m3"})}, a);
    // The same id may exist in two accounts at once; storing it here must not replace or move the
    // other account's message.
    store->persist({model({.id = "m1"})}, b);
    EXPECT_EQ(store->storedMessageIDs(a), (IDSet{"m1", "m2", "m3"}));
    EXPECT_EQ(store->storedMessageIDs({"m2", "m9", "m3"}, a), (IDSet{"m2", "m3"}));
    EXPECT_TRUE(store->storedMessageIDs(std::vector<std::string>{}, a).empty());
    EXPECT_EQ(store->messageCount(a), 3);
    // The clock has not moved since the persists, so this cutoff equals the stored time of all
    // three messages.
    const Date stored(now.seconds->load());
    EXPECT_TRUE(store->messageIDs(a, stored).empty()) << "strictly earlier";
    // An id that is not stored is ignored while the rest of the list is still removed, and the
    // empty list that follows removes nothing.
    store->removeMessages({"m2", "m9"}, a);
    store->removeMessages({}, a);
    EXPECT_EQ(store->storedMessageIDs(a), (IDSet{"m1", "m3"}));
    EXPECT_EQ(store->storedMessageIDs(b), IDSet{"m1"});
}

TEST_P(GmailStoreContract, UnsubscribeCandidates) {
    store->persist(
        {model({.id = "old",
                .internalDate = 1,
                .labels = {"INBOX"},
                .senderEmail = "news@x.com",
                .listUnsubscribe = "<https://x.com/u>"}),
         model({.id = "trashed", .internalDate = 3, .labels = {"TRASH", "SPAM"}, .senderEmail = "news@x.com"}),
         model({.id = "upper", .internalDate = 2, .senderEmail = "Boss@x.com"}),
         model({.id = "other", .internalDate = 4, .senderEmail = "other@x.com"})},
        a);
    store->persist({model({.id = "elsewhere", .senderEmail = "news@x.com"})}, b);
    const auto candidates = store->loadUnsubscribeCandidates({"NEWS@x.com", "news@x.com", "boss@x.com"}, a);
    // Newest first: the message dated 3, labelled TRASH and SPAM, precedes the one dated 1. The
    // same sender's message in the other account is left out.
    EXPECT_EQ(candidates, (std::vector<GmailUnsubscribeCandidate>{
                              {"news@x.com", std::nullopt, false, true, true, 3},
                              {"news@x.com", "<https://x.com/u>", true, false, false, 1},
                          }));
    EXPECT_TRUE(store->loadUnsubscribeCandidates({}, a).empty());
}

TEST_P(GmailStoreContract, LabelChanges) {
    store->persist({model({.id = "m1", .labels = {"UNREAD", "INBOX"}}), model({.id = "m2", .labels = {"INBOX"}}),
                    model({.id = "m3", .labels = {"INBOX", "STARRED"}})},
                   a);
    // The result holds the ids whose set of labels changed: m1 loses UNREAD and m2 gains it. An id
    // that is not stored is not reported.
    const auto changed = store->updateLabels({{"m1", {"INBOX"}},
                                              {"m2", {"UNREAD", "INBOX", "UNREAD"}},
                                              {"m3", {"STARRED", "INBOX"}},
                                              {"missing", {"INBOX"}}},
                                             a);
    EXPECT_EQ(changed, (IDSet{"m1", "m2"}));
    // at(0) throws if the message is gone, which fails the test instead of reading past the end of
    // an empty vector.
    const auto labels = [&](const std::string& id) { return store->loadMessages({id}, a).at(0).labelIds(); };
    EXPECT_EQ(labels("m1"), Strings{"INBOX"});
    // The input was UNREAD, INBOX, UNREAD; it is stored sorted, with the repeat dropped.
    EXPECT_EQ(labels("m2"), (Strings{"INBOX", "UNREAD"}));
    EXPECT_EQ(labels("m3"), (Strings{"INBOX", "STARRED"})) << "same labels reordered: not written";
    EXPECT_TRUE(store->updateLabels({}, a).empty());
    EXPECT_TRUE(store->updateLabels({{"m1", {"X"}}}, b).empty()) << "another account's message";

    // False means nothing was removed: the label is not on the message, the message is not stored,
    // or no labels were given. One present label is enough for true, as the INBOX and TRASH call
    // shows.
    EXPECT_FALSE(store->removeLabels({"TRASH"}, "m3", a));
    EXPECT_FALSE(store->removeLabels({"INBOX"}, "missing", a));
    EXPECT_FALSE(store->removeLabels({}, "m3", a));
    EXPECT_TRUE(store->removeLabels({"INBOX", "TRASH"}, "m3", a));
    EXPECT_EQ(labels("m3"), Strings{"STARRED"});
}

TEST_P(GmailStoreContract, HistoryIDAndListingCheckpoint) {
    EXPECT_EQ(store->loadHistoryID(a), std::nullopt);
    store->saveHistoryID("h1", a);
    store->saveHistoryID("h2", a);
    EXPECT_EQ(store->loadHistoryID(a), "h2");
    EXPECT_EQ(store->loadHistoryID(b), std::nullopt);

    EXPECT_EQ(store->loadListingCheckpoint(a), std::nullopt);
    store->appendListingPage({"i1", "i2", "i3"}, "p2", "h5", a);
    store->appendListingPage({"i4", "i5"}, "p3", "h6", a);
    // Ids pile up in page order, while the history id and the page token are those of the latest
    // page.
    EXPECT_EQ(store->loadListingCheckpoint(a), (GmailListingCheckpoint{"h6", "p3", {"i1", "i2", "i3", "i4", "i5"}}));
    // An id listed again moves to the end instead of appearing twice, so i2 ends up after i5. A
    // page without a next token completes the listing.
    store->appendListingPage({"i2"}, std::nullopt, "h7", a);
    const auto moved = store->loadListingCheckpoint(a);
    EXPECT_EQ(moved, (GmailListingCheckpoint{"h7", std::nullopt, {"i1", "i3", "i4", "i5", "i2"}}));
    EXPECT_TRUE(moved->isComplete());
    // An empty last page still leaves a checkpoint, so a finished listing of an empty mailbox
    // differs from one that was not started.
    store->appendListingPage({}, std::nullopt, "hb", b);
    EXPECT_EQ(store->loadListingCheckpoint(b), (GmailListingCheckpoint{"hb", std::nullopt, {}}));

    store->saveHistoryID("h8", a);
    EXPECT_EQ(store->loadListingCheckpoint(a), std::nullopt) << "saving a position ends the listing";
    // None of the earlier ids may reappear: after the saved history id, this page starts a new
    // listing.
    store->appendListingPage({"n1"}, "p", "h9", a);
    EXPECT_EQ(store->loadListingCheckpoint(a), (GmailListingCheckpoint{"h9", "p", {"n1"}})) << "positions from 0";
    store->clearListingCheckpoint(a);
    EXPECT_EQ(store->loadListingCheckpoint(a), std::nullopt);
    EXPECT_TRUE(store->loadListingCheckpoint(b).has_value());
}

TEST_P(GmailStoreContract, OwedMailExpiresAfterThirtyDays) {
    store->recordOwedMail({}, a);
    EXPECT_EQ(*now.readings, 0);
    store->recordOwedMail({"old", "renewed"}, a);
    // On day 31, "old" is 31 days old, "young" and the other account's entry are 29, and "renewed"
    // is 0 because recording it again restarts its age. Without that renewal it would expire along
    // with "old".
    now.advance(2 * day);
    store->recordOwedMail({"young", "young"}, a);
    store->recordOwedMail({"other"}, b);
    now.advance(29 * day);
    store->recordOwedMail({"renewed"}, a);
    auto owed = store->loadOwedMail(a);
    // The order of owed mail is not part of the contract, so it is sorted before comparing.
    // "young" was recorded twice in one call and must appear once.
    std::ranges::sort(owed);
    EXPECT_EQ(owed, (Strings{"renewed", "young"})) << "31 days old is dropped; 29 days and renewed stay";
    store->clearOwedMail({"young", "never"}, a);
    EXPECT_EQ(store->loadOwedMail(a), Strings{"renewed"});
    EXPECT_EQ(store->loadOwedMail(b), Strings{"other"});
}

TEST_P(GmailStoreContract, ExecutionCheckpointsBySlotAndAccount) {
    const GmailCheckpointSlot run("cleanup_run");
    // Builds equal values on each call, so the comparisons below check that all fields survive
    // storage. The ids "z", "m" are deliberately unsorted to show that their order is kept.
    const auto checkpoint = [](std::string account, std::string execution) {
        return GmailExecutionCheckpoint{
            std::move(execution), std::move(account), "trash", {"z", "m"}, 5, Date(1), Date(2)};
    };
    store->saveCheckpoint(checkpoint(a, "e1"), GmailCheckpointSlot::batchExecution);
    // Same account and slot as e1, so it overwrites it; e3 differs in slot and e4 in account, and
    // both are kept apart.
    store->saveCheckpoint(checkpoint(a, "e2"), GmailCheckpointSlot::batchExecution);
    store->saveCheckpoint(checkpoint(a, "e3"), run);
    store->saveCheckpoint(checkpoint(b, "e4"), GmailCheckpointSlot::batchExecution);
    EXPECT_EQ(store->loadCheckpoint(a, GmailCheckpointSlot::batchExecution), checkpoint(a, "e2"));
    EXPECT_EQ(store->loadCheckpoint(a, run), checkpoint(a, "e3"));
    EXPECT_EQ(store->loadCheckpoint(b, run), std::nullopt);
    store->clearCheckpoint(a, run);
    EXPECT_EQ(store->loadCheckpoint(a, run), std::nullopt);
    store->clearAllCheckpoints(a);
    EXPECT_EQ(store->loadCheckpoint(a, GmailCheckpointSlot::batchExecution), std::nullopt);
    EXPECT_EQ(store->loadCheckpoint(b, GmailCheckpointSlot::batchExecution), checkpoint(b, "e4"));
}

TEST_P(GmailStoreContract, UnsubscribedEndpoints) {
    store->saveUnsubscribedEndpoints({});
    store->saveUnsubscribedEndpoints({{a, "https://z.com/u"}, {a, "mailto:u@y.com"}, {b, "https://b.com"}});
    // The first pair is already stored; saving it again adds no second record, and records from
    // earlier saves stay.
    store->saveUnsubscribedEndpoints({{a, "https://z.com/u"}, {a, "https://a.com/u"}});
    // Results are sorted by endpoint text, which puts both https entries before the mailto one.
    EXPECT_EQ(store->loadUnsubscribedEndpoints(a),
              (std::vector<GmailUnsubscribedEndpointRecord>{
                  {a, "https://a.com/u"}, {a, "https://z.com/u"}, {a, "mailto:u@y.com"}}));
    store->clearUnsubscribedEndpoints(a);
    EXPECT_TRUE(store->loadUnsubscribedEndpoints(a).empty());
    EXPECT_EQ(store->loadUnsubscribedEndpoints(b).size(), 1U);
}

TEST_P(GmailStoreContract, DropAllKeepsCheckpointsAndEndpoints) {
    // Both accounts get the same data, so a drop that ignored the account would show in the checks
    // on b.
    for (const auto& account : {a, b}) {
        store->persist({model({.id = "m1", .labels = {"INBOX"}})}, account);
        store->saveHistoryID("h", account);
        store->recordOwedMail({"o1"}, account);
        store->appendListingPage({"i1"}, "p", "h", account);
        store->saveCheckpoint({"e", account, "k", {}, 1, Date(1), Date(1)}, GmailCheckpointSlot::batchExecution);
        store->saveUnsubscribedEndpoints({{account, "https://x.com"}});
    }
    store->dropAll(a);
    EXPECT_EQ(store->messageCount(a), 0);
    EXPECT_EQ(store->loadHistoryID(a), std::nullopt);
    EXPECT_TRUE(store->loadOwedMail(a).empty());
    EXPECT_EQ(store->loadListingCheckpoint(a), std::nullopt);
    // Execution checkpoints and unsubscribed endpoints outlive the drop, unlike messages, the
    // history id, owed mail and the listing checkpoint.
    EXPECT_TRUE(store->loadCheckpoint(a, GmailCheckpointSlot::batchExecution).has_value());
    EXPECT_EQ(store->loadUnsubscribedEndpoints(a).size(), 1U);
    EXPECT_EQ(store->messageCount(b), 1);
    EXPECT_EQ(store->loadHistoryID(b), "h");
    EXPECT_EQ(store->loadOwedMail(b), Strings{"o1"});
    EXPECT_TRUE(store->loadListingCheckpoint(b).has_value());
}

// The generator turns the row's name into the test suffix, as in
// Kinds/GmailStoreContract.LabelChanges/Fake. GoogleTest requires these names to be unique and
// free of spaces and punctuation, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Kinds, GmailStoreContract, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

} // namespace
} // namespace MailboxGateway
