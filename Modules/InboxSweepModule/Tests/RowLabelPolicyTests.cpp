/*
 * Checks how a row gets its title and description, which sender stands for a group of mails, and
 * when two row keys count as the same. The label tests pass a RowIdentity and its mails through
 * RowLabelPolicy and compare the texts, with the language pinned because the fallback title is
 * translated. The dominant sender test runs each list of mails forwards and backwards. The key
 * test covers equality and hashing together, since a hashed container needs both to agree.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/RowKey.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowLabelPolicy.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;
using InboxSweepModule::Testing::Language;

// Passing no name clears whatever name the builder starts with, so the mail really has none. The
// builder turns into a Mail on return.
Mail mailFrom(std::string id, std::string address, std::optional<std::string> name, double date) {
    auto builder = mail(std::move(id)).from(std::move(address)).at(date);
    builder.displayName = std::move(name);
    return builder;
}

MailSubscriptionKey listKey(std::string token) {
    return MailSubscriptionKey::list(MailingListIdentity::Token(std::move(token)));
}

// The mails of a row outweigh the sender in its identity: a row designated to Ann that holds a
// mail from Bob is titled Bob. The designated sender counts only when there are no mails.
TEST(RowLabelPolicy, StandardLabelsOfSenderAndSubscriptionRows) {
    Language language("en_US.UTF-8");
    const auto unknown = InboxSweepModuleStrings::text(InboxSweepModuleStrings::emailCleanupManagerSenderUnknown);
    // Stops the test at once if the language did not take effect, since the fallback case below
    // would otherwise compare against another text.
    ASSERT_EQ(unknown, "Unknown sender");
    const Sender named("ann@example.com", "Ann");
    const Sender unnamed("ann@example.com", std::nullopt);
    // Spaces and a zero-width space only: such a name counts as missing, so the address becomes
    // the title. A list identifier made of similar characters is used as it stands.
    const Sender blank("ann@example.com", "  \u200B ");
    const Sender nobody("", std::nullopt);
    // An empty description means that no rule had anything to add to the title. An address
    // subscription without a name shows its address as title, and the description stays empty
    // instead of repeating it.
    struct Case {
        const char* what;
        RowIdentity identity;
        std::vector<Mail> mails;
        std::string title;
        std::optional<std::string> description;
    } cases[] = {
        {"sender with a name", RowIdentity::sender(named), {}, "Ann", "ann@example.com"},
        {"sender without a name", RowIdentity::sender(unnamed), {}, "ann@example.com", std::nullopt},
        {"sender with a blank name", RowIdentity::sender(blank), {}, "ann@example.com", std::nullopt},
        {"sender row named by its mails",
         RowIdentity::sender(named),
         {mailFrom("1", "bob@example.com", "Bob", 5)},
         "Bob",
         "bob@example.com"},
        {"list subscription with a named sender",
         RowIdentity::subscription(listKey("news.example.com"), unnamed),
         {mailFrom("1", "ann@example.com", "Ann", 1)},
         "Ann",
         "news.example.com"},
        {"list subscription without a name",
         RowIdentity::subscription(listKey("news.example.com"), named),
         {mailFrom("1", "ann@example.com", std::nullopt, 1)},
         "news.example.com",
         "ann@example.com"},
        {"address subscription with a name",
         RowIdentity::subscription(MailSubscriptionKey::address("ann@example.com"), unnamed),
         {mailFrom("1", "ann@example.com", "Ann", 1)},
         "Ann",
         "ann@example.com"},
        {"address subscription without a name",
         RowIdentity::subscription(MailSubscriptionKey::address("ann@example.com"), named),
         {mailFrom("1", "ann@example.com", std::nullopt, 1)},
         "ann@example.com",
         std::nullopt},
        {"empty subscription takes its designated sender",
         RowIdentity::subscription(MailSubscriptionKey::address("ann@example.com"), named),
         {},
         "Ann",
         "ann@example.com"},
        {"nothing to name the row", RowIdentity::sender(nobody), {}, unknown, std::nullopt},
        {"list identifier used as stored",
         RowIdentity::subscription(listKey(" list\u200B "), nobody),
         {},
         " list\u200B ",
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto labels = RowLabelPolicy::standard(c.identity).labels(c.identity, c.mails);
        EXPECT_EQ(labels.title, c.title) << c.what;
        EXPECT_EQ(labels.description, c.description) << c.what;
    }
}

TEST(RowLabelPolicy, EmptyRuleListsGiveTheFallbackTitleAndNoDescription) {
    Language language("en_US.UTF-8");
    const auto identity = RowIdentity::subscription(listKey("news.example.com"), Sender("ann@example.com", "Ann"));
    // With no rules at all, the title still is not empty: it falls back to the text for an unknown
    // sender.
    EXPECT_EQ(RowLabelPolicy{}.labels(identity, {}),
              (RowLabels{InboxSweepModuleStrings::text(InboxSweepModuleStrings::emailCleanupManagerSenderUnknown),
                         std::nullopt}));
    // The title rule is listed alone, so Ann's name is not considered although the identity has
    // one, and the description remains empty.
    const RowLabelPolicy titleOnly{{RowLabelPolicy::TitleRule::listIdentifier}, {}};
    EXPECT_EQ(titleOnly.labels(identity, {}), (RowLabels{"news.example.com", std::nullopt}));
    // Order is part of the policy, because the first rule that yields a text wins: name, then list
    // identifier, then address.
    EXPECT_EQ(RowLabelPolicy::standard(identity),
              (RowLabelPolicy{{RowLabelPolicy::TitleRule::dominantSenderName, RowLabelPolicy::TitleRule::listIdentifier,
                               RowLabelPolicy::TitleRule::dominantSenderAddress},
                              {RowLabelPolicy::DescriptionRule::listIdentifier,
                               RowLabelPolicy::DescriptionRule::dominantSenderAddress}}));
    EXPECT_NE(RowLabelPolicy::standard(identity), RowLabelPolicy::standard(RowIdentity::sender(identity.sender())));
}

// The sender with the most mails wins, so two old mails beat one newer one. At three mails each,
// the latest date decides, 4 over 3. If that is equal too, the smaller id does: m1 to m3 win over
// m5 to m7. Names keep senders apart: Home with two mails ties with B and wins by date, 3 over 1.
TEST(RowLabelPolicy, DominantSenderIgnoresTheOrderOfMails) {
    struct Case {
        const char* what;
        std::vector<Mail> mails;
        std::optional<std::string> address;
        std::optional<std::string> name;
    } cases[] = {
        {"no mails", {}, std::nullopt, std::nullopt},
        {"most mails win over a newer mail",
         {mailFrom("1", "a@x.com", "A", 1), mailFrom("2", "a@x.com", "A", 2), mailFrom("3", "b@x.com", "B", 9)},
         "a@x.com",
         "A"},
        {"equal counts: the newer latest mail wins",
         {mailFrom("a1", "a@x.com", "A", 1), mailFrom("a2", "a@x.com", "A", 2), mailFrom("a3", "a@x.com", "A", 3),
          mailFrom("b1", "b@x.com", "B", 1), mailFrom("b2", "b@x.com", "B", 2), mailFrom("b3", "b@x.com", "B", 4)},
         "b@x.com",
         "B"},
        {"equal latest dates: the smaller id wins",
         {mailFrom("m5", "a@x.com", "A", 1), mailFrom("m6", "a@x.com", "A", 2), mailFrom("m7", "a@x.com", "A", 3),
          mailFrom("m1", "b@x.com", "B", 1), mailFrom("m2", "b@x.com", "B", 2), mailFrom("m3", "b@x.com", "B", 3)},
         "b@x.com",
         "B"},
        {"two display names are two senders",
         {mailFrom("1", "a@x.com", "Work", 1), mailFrom("2", "a@x.com", "Home", 2), mailFrom("3", "a@x.com", "Home", 3),
          mailFrom("4", "b@x.com", "B", 1), mailFrom("5", "b@x.com", "B", 0)},
         "a@x.com",
         "Home"},
        {"the representative's full sender", {mailFrom("1", "a@x.com", std::nullopt, 1)}, "a@x.com", std::nullopt},
    };
    for (const auto& c : cases) {
        auto mails = c.mails;
        // The second pass sees the reversed list and must find the same sender, so no tie may be
        // settled by position.
        for (int pass = 0; pass < 2; ++pass) {
            const auto sender = RowLabelPolicy::dominantSender(mails);
            // Has to come before the dereferences below: once both sides agree on having a value,
            // c.address is known to hold one whenever sender does.
            ASSERT_EQ(sender.has_value(), c.address.has_value()) << c.what;
            if (sender) {
                EXPECT_EQ(sender->address(), *c.address) << c.what;
                EXPECT_EQ(sender->displayName(), c.name) << c.what;
            }
            std::reverse(mails.begin(), mails.end());
        }
    }
}

TEST(RowKey, KeysCompareAndHashAsCanonicalCaseSensitiveText) {
    const std::hash<RowKey> hash;
    const auto key = [](std::string address, std::optional<std::string> name) {
        // Builds the key from the parts as given, so the comparisons below concern the key itself
        // and not the normalising done by SenderGroupKey::of.
        return RowKey::sender({std::move(address), std::move(name)});
    };
    // No name and an empty name are two different senders, and the hash tells them apart as well.
    EXPECT_NE(key("a@x.com", std::nullopt), key("a@x.com", ""));
    EXPECT_NE(hash(key("a@x.com", std::nullopt)), hash(key("a@x.com", "")));
    // The same visible name, once with a single accented character and once as e plus a combining
    // accent. They are canonically equal, so the keys must be equal, and equal keys must hash
    // alike or a hashed container would hold the row twice.
    EXPECT_EQ(key("a@x.com", "Ren\u00E9"), key("a@x.com", "Rene\u0301"));
    EXPECT_EQ(hash(key("a@x.com", "Ren\u00E9")), hash(key("a@x.com", "Rene\u0301")));
    EXPECT_NE(key("a@x.com", "ann"), key("a@x.com", "Ann"));
    EXPECT_NE(key("a@x.com", "A"), key("a@x.com", "B"));
    EXPECT_EQ(RowKey::subscription(MailSubscriptionKey::address("caf\u00E9@x.com")),
              RowKey::subscription(MailSubscriptionKey::address("cafe\u0301@x.com")));
    // The kind belongs to the key: the same text as an address, as a list and as a sender gives
    // three different keys, so such rows never merge.
    EXPECT_NE(RowKey::subscription(MailSubscriptionKey::address("a@x.com")), RowKey::subscription(listKey("a@x.com")));
    EXPECT_NE(RowKey::subscription(MailSubscriptionKey::address("a@x.com")), key("a@x.com", std::nullopt));
    EXPECT_EQ(key("a@x.com", std::nullopt).kind(), RowKey::Case::sender);
    EXPECT_EQ(SenderGroupKey::of(Sender("A@X.com", " Ann ")), (SenderGroupKey{"a@x.com", " Ann "}));
}

} // namespace
