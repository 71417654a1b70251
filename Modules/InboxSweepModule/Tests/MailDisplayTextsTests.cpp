/*
 * Compares the texts built for mails, such as counts, dates, sizes, insights, titles and sender
 * lines, and the links to web mail, with exact expected strings. Number and date formats come from
 * a formatter object passed into the call, while tests of worded texts also create a Language for
 * their scope. Most tests share one US English formatter in UTC; others build their own to show
 * that the locale or time zone decides the result.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/WebMailLink.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::Language;
using Platform::Foundation::Date;
using Platform::Foundation::Locale;

const MailDisplayFormatters& english() {
    // Built on first use and then shared by the tests. The fixed locale and zone keep the expected
    // texts independent of the machine's settings.
    static const MailDisplayFormatters formatters(Locale("en_US"), "UTC");
    return formatters;
}

// The decimal is cut off, not rounded, so 1,999 reads 1.9K, and a zero decimal is dropped, so
// 1,050 reads 1K. Above 10,000 the text stays at 10K with a plus sign.
TEST(MailDisplayTexts, CompactCountsNeverRoundUp) {
    Language language("en_US.UTF-8");
    struct Case {
        std::int64_t count;
        const char* expected;
    } cases[] = {
        {1, "1"},       {999, "999"},   {1000, "1K"}, {1050, "1K"},   {1099, "1K"},    {1100, "1.1K"},
        {1550, "1.5K"}, {1999, "1.9K"}, {2050, "2K"}, {10000, "10K"}, {10001, "10K+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compactCountText(c.count, english()), c.expected) << c.count;
    }
    const MailDisplayFormatters german(Locale("de_DE"), "UTC");
    // The language is still English here, so the decimal comma comes from the formatter's locale.
    EXPECT_EQ(compactCountText(1550, german), "1,5K");
}

TEST(MailDisplayTexts, DateLabelNamesTheYearOnlyOutsideTheReferenceYear) {
    const auto reference = Date::fromTimeIntervalSince1970(1'780'000'000);     // 2026-05-28
    const auto lastDayBefore = Date::fromTimeIntervalSince1970(1'767'182'400); // 2025-12-31 12:00 UTC
    const auto firstDay = Date::fromTimeIntervalSince1970(1'767'225'600);      // 2026-01-01 00:00 UTC
    // This day lies one day before January 1 but in another calendar year, so the year is shown.
    // The calendar year decides, not the distance in time.
    EXPECT_EQ(dateLabel(lastDayBefore, reference, english()), "Dec 31, 2025");
    EXPECT_EQ(dateLabel(firstDay, reference, english()), "Jan 1");
    // The same instant is still 2025 an hour west of UTC.
    const MailDisplayFormatters azores(Locale("en_US"), "Atlantic/Azores");
    EXPECT_EQ(dateLabel(firstDay, reference, azores), "Dec 31, 2025");
    // The texts are kept by the zone's day: two instants of one UTC day on either side of the local midnight, each
    // asked twice, keep their own.
    const auto beforeMidnight = Date::fromTimeIntervalSince1970(1'767'227'400); // 2026-01-01 00:30 UTC
    const auto afterMidnight = Date::fromTimeIntervalSince1970(1'767'231'000);  // 2026-01-01 01:30 UTC
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(dateLabel(beforeMidnight, reference, azores), "Dec 31, 2025");
        EXPECT_EQ(dateLabel(afterMidnight, reference, azores), "Jan 1");
    }
}

// Without a separator the second part is nullopt, while a trailing separator gives an empty
// string. Spaces are kept, and anything after a second separator is dropped, like the x here.
TEST(MailDisplayTexts, SplitCounterTextKeepsTheFirstTwoPartsUntrimmed) {
    EXPECT_EQ(splitCounterText("12 emails"), (CounterText{"12 emails", std::nullopt}));
    EXPECT_EQ(splitCounterText(" 12 | 3 MB |x"), (CounterText{" 12 ", " 3 MB "}));
    EXPECT_EQ(splitCounterText("a|"), (CounterText{"a", ""}));
}

TEST(MailDisplayTexts, SizeTextAddsThePaperclipAndCountOnlyWithAttachments) {
    Language language("en_US.UTF-8");
    // The expected size comes from the platform's own formatter, so the test does not depend on
    // its exact rounding or unit text.
    const auto size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(1'234'567);
    const auto plain = sizeAndAttachmentsText(1'234'567, 0, english());
    EXPECT_EQ(plain.string(), size);
    EXPECT_EQ(plain.runCount(), 1u);
    EXPECT_TRUE(plain.attributes(0).empty());

    const auto withAttachments = sizeAndAttachmentsText(1'234'567, 1200, english());
    EXPECT_EQ(withAttachments.string(), size + " \u00B7 \uFFFC 1,200");
    const auto runs = withAttachments.runs();
    ASSERT_EQ(runs.size(), 3u);
    // An ASSERT is needed because the next lines dereference the optional image.
    ASSERT_TRUE(runs[1].attributes.inlineImage);
    EXPECT_EQ(runs[1].attributes.inlineImage->name, "paperclip");
    EXPECT_EQ(runs[1].attributes.inlineImage->accessibilityDescription, "Attachments");
    EXPECT_TRUE(runs[0].attributes.empty());
    EXPECT_TRUE(runs[2].attributes.empty());
}

TEST(MailDisplayTexts, InsightsBelowOnePercentGiveOnlyTheVeryLittleLead) {
    Language language("en_US.UTF-8");
    // A share of 0.99 falls just below the limit and the 1.0 further down just reaches it. Figures
    // without any share are treated like those below it.
    const InsightFigures below{12, 5'000'000, InsightShare{0.99}, std::nullopt};
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::oldPromotions, below, english()),
              (InsightTexts{"Only very little of your mail is here", std::nullopt}));
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::oldPromotions, InsightFigures{}, english()).lead,
              "Only very little of your mail is here");

    const auto size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(5'000'000);
    const InsightFigures one{1234, 5'000'000, InsightShare{1.0}, std::nullopt};
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::oldPromotions, one, english()),
              (InsightTexts{"1% of your mail is old promotions", "They take up " + size + "."}));
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::forgottenEmails, one, english()),
              (InsightTexts{"1% of your unread mail is older than 3 months", std::nullopt}));
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::archivedEmails, one, english()).detail,
              "1,234 emails are only in your archive.");
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::largeEmails, one, english()).lead,
              "1,234 large emails take up " + size);
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::topSenders, one, english()).detail,
              "Most of it comes from Unknown sender.");
    // Only the sender address differs from the earlier figures, so the changed detail text can
    // come from nothing else. Without an address the text names an unknown sender.
    auto named = one;
    named.mostFrequentSenderAddress = "deals@shop.example";
    EXPECT_EQ(suggestionInsightTexts(SmartSuggestion::topSenders, named, english()).detail,
              "Most of it comes from deals@shop.example.");
}

// The share is already in percent, so 42.0 reads 42% and is not multiplied by 100. 42.5 gives 43%,
// where rounding half to even would give 42%. A missing share reads 0%.
TEST(MailDisplayTexts, PercentTextRoundsHalfAwayFromZeroWithoutMultiplying) {
    EXPECT_EQ(insightPercentText(InsightShare{42.0}, english()), "42%");
    EXPECT_EQ(insightPercentText(InsightShare{42.5}, english()), "43%");
    EXPECT_EQ(insightPercentText(InsightShare{std::nullopt}, english()), "0%");
}

TEST(MailDisplayTexts, TitlesOfFiltersKindsGroupsAndSuggestions) {
    Language language("en_US.UTF-8");
    EXPECT_EQ(mailFilterTitle(MailFilter::year(YearBucket::year(2024))), "2024");
    EXPECT_EQ(mailFilterTitle(MailFilter::year(YearBucket::older())), "Older");
    EXPECT_EQ(mailFilterTitle(MailFilter::kind(MailKind::noReply)), "No-Reply");
    EXPECT_EQ(mailFilterTitle(MailFilter::kind(MailKind::starred)), std::nullopt);
    EXPECT_EQ(mailFilterTitle(MailFilter::attachmentSize(AttachmentSizeClass::withoutAttachments)), "No attachments");
    EXPECT_EQ(mailFilterTitle(MailFilter::unread()), "Unread");
    // Goes through all kinds, so a kind added later has to have a title exactly when it is shown.
    for (const auto kind : MailKind::allCases()) {
        EXPECT_EQ(mailKindTitle(kind).has_value(), kind.isShown()) << int(MailKind::Case(kind));
    }
    EXPECT_EQ(filterGroupTitle(MailFilterGroup::top({})), "");
    EXPECT_EQ(filterGroupTitle(MailFilterGroup::smartSuggestions(SmartSuggestionGroup::bulkReview)), "Bulk Review");
    EXPECT_EQ(filterGroupTitle(MailFilterGroup::smartSuggestions(SmartSuggestionGroup::inboxClutter)), "Inbox Clutter");
    EXPECT_EQ(filterGroupTitle(MailFilterGroup::byYear()), "By Year");
    EXPECT_EQ(suggestionTitle(SmartSuggestion::notSentDirectlyToYou), "Not sent directly to you");
    EXPECT_EQ(suggestionContextText(SmartSuggestion::oldPromotions), "Promotions older than 6 months");
    EXPECT_EQ(suggestionContextText(SmartSuggestion::automatedEmails), "From no-reply senders, older than 1 month");
    EXPECT_EQ(suggestionContextText(SmartSuggestion::forgottenEmails), "Unread for more than 3 months");
}

// The line falls back from name and address to whichever one is present, then to a fixed text. The
// address appears in lower case even if it was given otherwise.
TEST(MailDisplayTexts, PreviewSenderLineUsesWhatTheSenderHas) {
    Language language("en_US.UTF-8");
    EXPECT_EQ(previewSenderLine(Sender("Jane@Example.com", "Jane Roe")), "Jane Roe <jane@example.com>");
    EXPECT_EQ(previewSenderLine(Sender("", "Jane Roe")), "Jane Roe");
    EXPECT_EQ(previewSenderLine(Sender("jane@example.com", std::nullopt)), "jane@example.com");
    EXPECT_EQ(previewSenderLine(Sender("", std::nullopt)), "Unknown sender");
}

// The web mail address is nested as a parameter of the outer one. It is encoded once as a whole,
// so the plus sign reads %2B; encoding the account beforehand would give %252B. The space and line
// break around the identifier are trimmed.
TEST(WebMailLink, EncodesTheAddressOnlyOutsideTheInnerAddress) {
    const WebMailHosts hosts{"mail.example.test", "accounts.example.test"};
    const auto url = webMailURL(" 18c2a0f3b4d5e6f7\n", EmailAccount("a+b@example.com", Date()), hosts);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(),
              "https://accounts.example.test/AccountChooser?Email=a%2Bb%40example.com&continue=https%3A%2F%2F"
              "mail.example.test%2Fmail%2F%3Fauthuser%3Da%2Bb%40example.com%23all%2F18c2a0f3b4d5e6f7");
}

TEST(WebMailLink, RefusesValuesThatWouldChangeTheAddress) {
    const WebMailHosts hosts{"mail.example.test", "accounts.example.test"};
    const EmailAccount account("a@example.com", Date());
    // Each value holds a character that could end or split a part of the address, or is empty
    // after trimming. The last one has a no-break space, which has to be refused like an ordinary
    // one.
    for (const char* identifier : {"18c2 a0f3", "18c2/a0f3", "18c2%20a0", "a&b", "a?b", "", "  \n", "a\u00A0b"}) {
        EXPECT_FALSE(webMailURL(identifier, account, hosts)) << identifier;
    }
    EXPECT_FALSE(webMailURL("18c2a0f3", EmailAccount("", Date()), hosts));
    EXPECT_FALSE(webMailURL("18c2a0f3", EmailAccount("a b@example.com", Date()), hosts));
    // The same identifier passes with a usable account and the default hosts, so the two refusals
    // above are due to the account address.
    EXPECT_TRUE(webMailURL("18c2a0f3", account));
}

} // namespace
