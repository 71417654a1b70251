/*
 * Checks the cleanup suggestions and the figures shown with them. A context holds the reference
 * date, the account, the top senders and a calendar for the age boundaries; a suggestion tests one
 * mail against that context, and an insight applies the suggestion to a whole mailbox and derives
 * count, share, storage and leading sender. The smaller value types behind those figures, such as
 * shares, storage sizes and the sender ranking, have their own tests for rounding, limits and
 * ties.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Testing/FailingCalendar.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

using Fixtures::mail;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;
using Suggestion = SmartSuggestion;

// The parse result is dereferenced unchecked, so the text must be a valid ISO 8601 date.
Date suggestionDate(const char* text) {
    return *Date::fromISO8601(text);
}

SmartSuggestionContext context(const char* reference = "2024-08-15T10:00:00Z", std::string account = "me@x.org",
                               Calendar calendar = Calendar("UTC")) {
    return SmartSuggestionContext(suggestionDate(reference), std::move(account), {"top@x.org"}, std::move(calendar),
                                  Suggestion::ageBoundaryMonths());
}

TEST(SmartSuggestion, Table) {
    const struct {
        Suggestion suggestion;
        SmartSuggestionGroup group;
        std::optional<std::int64_t> age;
        InsightDenominator::Case denominator;
    } rows[] = {
        {Suggestion::oldPromotions, SmartSuggestionGroup::inboxClutter, 6, InsightDenominator::receivedMail},
        {Suggestion::automatedEmails, SmartSuggestionGroup::inboxClutter, 1, InsightDenominator::receivedMail},
        {Suggestion::forgottenEmails, SmartSuggestionGroup::inboxClutter, 3, InsightDenominator::unreadMail},
        {Suggestion::archivedEmails, SmartSuggestionGroup::inboxClutter, std::nullopt,
         InsightDenominator::receivedMail},
        {Suggestion::socialAndForums, SmartSuggestionGroup::inboxClutter, std::nullopt,
         InsightDenominator::receivedMail},
        {Suggestion::topSenders, SmartSuggestionGroup::bulkReview, std::nullopt, InsightDenominator::receivedMail},
        {Suggestion::largeEmails, SmartSuggestionGroup::bulkReview, std::nullopt, InsightDenominator::receivedMail},
        {Suggestion::notSentDirectlyToYou, SmartSuggestionGroup::bulkReview, std::nullopt,
         InsightDenominator::receivedMail},
    };
    std::size_t index = 0;
    for (const auto& row : rows) {
        // Rows must stand in the order of allCases(), since the running index pairs them by
        // position.
        EXPECT_EQ(Suggestion::allCases()[index++], row.suggestion);
        EXPECT_EQ(row.suggestion.group(), row.group);
        EXPECT_EQ(row.suggestion.ageInMonths(), row.age);
        EXPECT_EQ(row.suggestion.insightDenominator(), row.denominator);
        EXPECT_EQ(row.suggestion.namesItsTopSender(), row.suggestion == Suggestion::topSenders);
        EXPECT_EQ(row.suggestion.needsTopSenderRanking(), row.suggestion == Suggestion::topSenders);
    }
    // These are the distinct ages in the rows above, sorted by the set. The context helper passes
    // them on when it builds a context.
    EXPECT_EQ(Suggestion::ageBoundaryMonths(), (std::set<std::int64_t>{1, 3, 6}));
    EXPECT_EQ(
        Suggestion::offered(SmartSuggestionGroup::bulkReview),
        (std::vector<Suggestion>{Suggestion::topSenders, Suggestion::largeEmails, Suggestion::notSentDirectlyToYou}));
}

// Age limits are calendar months back from the reference and are strict: a promotion dated exactly
// at the six-month boundary is too new, one second earlier matches. The size limit is inclusive at
// 2,097,152 bytes, which is 2 x 1024 x 1024. Archived means not in the inbox, so sent mail
// qualifies, and a mail with unknown recipients is not taken as sent to others.
TEST(SmartSuggestion, Matches) {
    const auto reference = context();
    // From 15 August 2024, six months back is 15 February and one month back is 15 July, both at
    // the same time of day.
    const double boundary6 = suggestionDate("2024-02-15T10:00:00Z").timeIntervalSinceReferenceDate();
    const double boundary1 = suggestionDate("2024-07-15T10:00:00Z").timeIntervalSinceReferenceDate();
    const struct {
        const char* name;
        Suggestion suggestion;
        Mail mail;
        bool expected;
    } cases[] = {
        {"promotions at the boundary", Suggestion::oldPromotions,
         mail().withKinds({MailKind::promotions}).at(boundary6), false},
        {"a second earlier", Suggestion::oldPromotions, mail().withKinds({MailKind::promotions}).at(boundary6 - 1),
         true},
        {"old but not promotions", Suggestion::oldPromotions, mail().withKinds({MailKind::updates}).at(0), false},
        {"updates before a month", Suggestion::automatedEmails, mail().withKinds({MailKind::updates}).at(boundary1 - 1),
         true},
        {"unread, 3 months", Suggestion::forgottenEmails,
         mail()
             .withKinds({MailKind::unread})
             .at(suggestionDate("2024-05-15T09:59:59Z").timeIntervalSinceReferenceDate()),
         true},
        {"sent mail is archived", Suggestion::archivedEmails, mail().withKinds({MailKind::sent}), true},
        {"inbox mail is not", Suggestion::archivedEmails, mail().withKinds({MailKind::inbox}), false},
        {"forums", Suggestion::socialAndForums, mail().withKinds({MailKind::forums}), true},
        {"social", Suggestion::socialAndForums, mail().withKinds({MailKind::social, MailKind::forums}), true},
        {"top sender", Suggestion::topSenders, mail().from("TOP@x.org"), true},
        {"other sender", Suggestion::topSenders, mail(), false},
        {"2,097,151 bytes", Suggestion::largeEmails, mail().sized(2'097'151), false},
        {"2,097,152 bytes", Suggestion::largeEmails, mail().sized(2'097'152), true},
        {"unknown recipients", Suggestion::notSentDirectlyToYou, mail(), false},
        {"sent to others", Suggestion::notSentDirectlyToYou, mail().to("list@x.org"), true},
        {"sent to me", Suggestion::notSentDirectlyToYou, mail().to("Me <ME@x.org>"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.suggestion.matches(c.mail, reference), c.expected) << c.name;
    }
    const Mail toOthers = mail().to("list@x.org");
    EXPECT_FALSE(Suggestion(Suggestion::notSentDirectlyToYou).matches(toOthers, context("2024-08-15T10:00:00Z", "")));
    // The account is in upper case and the recipient in lower case, so this holds only if case is
    // ignored on the account's side as well.
    EXPECT_FALSE(Suggestion(Suggestion::notSentDirectlyToYou)
                     .matches(mail().to("me@x.org"), context("2024-08-15T10:00:00Z", "ME@X.ORG")));
}

// Going back one month from 31 March has no 31 February to land on, so the date falls on the
// month's last day, the 29th in the leap year 2024. Two months back reaches 31 January again, and
// the time of day is kept.
TEST(SmartSuggestionContext, Boundaries) {
    const auto endOfMarch = context("2024-03-31T18:30:00Z");
    EXPECT_EQ(endOfMarch.date(1), suggestionDate("2024-02-29T18:30:00Z"));
    EXPECT_EQ(endOfMarch.date(2), suggestionDate("2024-01-31T18:30:00Z"));
    // Replacing the top senders keeps the age boundaries, but the senders take part in equality,
    // so the two contexts differ.
    EXPECT_EQ(endOfMarch.with({"a@b.c"}).date(6), endOfMarch.date(6));
    EXPECT_EQ(endOfMarch.with({"a@b.c"}).topSenderAddresses(), SmartSuggestionContext::AddressSet{"a@b.c"});
    EXPECT_NE(endOfMarch.with({"a@b.c"}), endOfMarch);

    const auto failing =
        context("2024-08-15T10:00:00Z", "me@x.org", Platform::Foundation::Testing::FailingCalendar::make());
    // When the calendar cannot compute a boundary there is no date, and suggestions with an age
    // then match nothing, however old the mail. Suggestions without an age do not need the
    // calendar and go on working.
    EXPECT_EQ(failing.date(1), std::nullopt);
    for (const Suggestion suggestion :
         {Suggestion::oldPromotions, Suggestion::automatedEmails, Suggestion::forgottenEmails}) {
        EXPECT_FALSE(suggestion.matches(
            mail().withKinds({MailKind::promotions, MailKind::updates, MailKind::unread}).at(-1e9), failing));
    }
    EXPECT_TRUE(Suggestion(Suggestion::archivedEmails).matches(mail().withKinds({}), failing));
    EXPECT_TRUE(Suggestion(Suggestion::largeEmails).predicate(failing)(mail().sized(3'000'000)));
}

TEST(SmartSuggestionThresholdAndState, Tables) {
    EXPECT_FALSE(SmartSuggestionThreshold::standard().admits(19));
    EXPECT_TRUE(SmartSuggestionThreshold::standard().admits(20));
    // Suggestions show as soon as some are offered, even during an unfinished scan, whereas
    // insights wait until the scan is complete too. A complete scan with nothing offered shows
    // neither.
    const struct {
        bool complete, offered;
        SmartCleanupState::Case state;
        bool suggestions, insights;
    } rows[] = {
        {false, false, SmartCleanupState::gettingReady, false, false},
        {false, true, SmartCleanupState::partial, true, false},
        {true, true, SmartCleanupState::complete, true, true},
        {true, false, SmartCleanupState::nothingToSuggest, false, false},
    };
    for (const auto& row : rows) {
        const SmartCleanupState state(row.complete, row.offered);
        EXPECT_EQ(state, row.state);
        EXPECT_EQ(state.showsSuggestions(), row.suggestions);
        EXPECT_EQ(state.showsInsights(), row.insights);
    }
}

// A total of zero or less gives no percentage, and a missing percentage counts as below the
// threshold. The threshold looks at the unrounded value: 1 of 200 is 0.5 percent and stays below
// it although it rounds to 1, while 2 of 200, exactly 1 percent, does not.
TEST(InsightShare, PercentsAndRounding) {
    EXPECT_EQ(InsightShare::of(3, 0).percent, std::nullopt);
    EXPECT_EQ(InsightShare::of(3, -1).roundedPercent(), std::nullopt);
    EXPECT_TRUE(InsightShare::of(3, 0).isBelowFallbackThreshold());
    const auto half = InsightShare::of(1, 200);
    EXPECT_EQ(half.percent, 0.5);
    EXPECT_EQ(half.roundedPercent(), 1);
    EXPECT_TRUE(half.isBelowFallbackThreshold());
    // 5 of 200 is 2.5 percent, and 3 shows that halves round up; rounding halves to even would
    // give 2.
    EXPECT_EQ(InsightShare::of(5, 200).roundedPercent(), 3);
    EXPECT_FALSE(InsightShare::of(2, 200).isBelowFallbackThreshold());
}

// Units are binary: gigabytes start at 1024 x 1024 x 1024 = 1,073,741,824 bytes, and one byte less
// is still shown as just under 1024 megabytes. Negative sizes become 0, and a sum past the 64-bit
// maximum stays at that maximum.
TEST(StorageFigure, UnitsAndValues) {
    EXPECT_EQ(StorageFigure(-5).bytes(), 0);
    EXPECT_EQ(StorageFigure(-5).unit(), StorageFigure::Unit::megabytes);
    EXPECT_EQ(StorageFigure(1'073'741'823).unit(), StorageFigure::Unit::megabytes);
    EXPECT_LT(StorageFigure(1'073'741'823).value(), 1024.0);
    EXPECT_GT(StorageFigure(1'073'741'823).value(), 1023.99);
    EXPECT_EQ(StorageFigure(1'073'741'824).unit(), StorageFigure::Unit::gigabytes);
    EXPECT_EQ(StorageFigure(1'073'741'824).value(), 1.0);
    EXPECT_EQ(StorageFigure(1'572'864).value(), 1.5);
    EXPECT_EQ(StorageFigure::summing({}), StorageFigure(0));
    EXPECT_EQ(StorageFigure::summing({mail().sized(INT64_MAX), mail().sized(1)}).bytes(), INT64_MAX);
}

TEST(TopSenders, Ranking) {
    // d has no mails and is left out even though the limit has room for it; a and b tie at 3 and
    // are ordered by address, so a limit of 2 cuts b. Without that tie rule the result would
    // depend on the map's unspecified order.
    const std::unordered_map<std::string, std::int64_t> counts{{"a", 3}, {"b", 3}, {"c", 5}, {"d", 0}};
    EXPECT_EQ(TopSenders::ranked(counts, 10), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(TopSenders::ranked(counts, 2), (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(TopSenders::ranked(counts, 0).empty());
    EXPECT_EQ(TopSenders::addresses(counts, 10), (SmartSuggestionContext::AddressSet{"a", "b", "c"}));
    // A decomposed é sorts as its composed form, after plain letters.
    const std::unordered_map<std::string, std::int64_t> accents{{"e\u0301@x", 1}, {"z@x", 1}};
    // Compared byte by byte, the plain e at the start would sort before z. The returned string
    // keeps its decomposed spelling; only the comparison uses the composed form.
    EXPECT_EQ(TopSenders::ranked(accents, 5), (std::vector<std::string>{"z@x", "e\u0301@x"}));
}

TEST(SmartSuggestionInsight, Figures) {
    const auto reference = context();
    std::vector<Mail> received;
    for (int i = 0; i < 400; ++i) {
        MailKindSet kinds{MailKind::inbox};
        if (i < 40) {
            kinds.insert(MailKind::unread);
        }
        // Ten of the unread mails are old enough to be forgotten.
        received.push_back(mail(std::to_string(i)).withKinds(kinds).at(i < 10 ? 0 : 1e9).sized(1'048'576));
    }
    const SmartSuggestionInsight forgotten(Suggestion::forgottenEmails, received, reference);
    EXPECT_EQ(forgotten.mailCount(), 10);
    // The share is taken of the 40 unread mails, not of all 400: 10 of 40 is 25 percent, where 10
    // of 400 would be 2.5.
    EXPECT_EQ(forgotten.share().percent, 25.0);
    EXPECT_EQ(forgotten.storage(), StorageFigure(10 * 1'048'576));
    EXPECT_TRUE(forgotten.statesFigures());
    EXPECT_EQ(forgotten.mostFrequentSenderAddress(), std::nullopt);

    const auto tops = reference.with({"a@x.org", "b@x.org"});
    const std::vector<Mail> fromTops{mail("1").from("b@x.org"), mail("2").from("a@x.org"), mail("3").from("b@x.org"),
                                     mail("4").from("a@x.org"), mail("5").from("c@x.org")};
    const SmartSuggestionInsight top(Suggestion::topSenders, fromTops, tops);
    EXPECT_EQ(top.mailCount(), 4);
    // a and b have two mails each and b appears first, so the tie goes to the smaller address and
    // not to the earlier mail. The mail from c is not from a top sender, which leaves a count of
    // 4.
    EXPECT_EQ(top.mostFrequentSenderAddress(), "a@x.org");
    const SmartSuggestionInsight none(Suggestion::topSenders, {}, tops);
    EXPECT_EQ(none.mostFrequentSenderAddress(), std::nullopt);
    EXPECT_FALSE(none.statesFigures());

    EXPECT_EQ(InsightDenominator(InsightDenominator::unreadMail).mails(received).size(), 40u);
    EXPECT_EQ(InsightDenominator(InsightDenominator::receivedMail).mails(received).size(), 400u);
}

} // namespace
} // namespace InboxSweepModuleDomain
