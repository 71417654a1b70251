/*
 * Exercises the suggestion side of a category node: rows are added, a context is derived from
 * their mails, and the cleanup state, filter options and insight texts follow from it. Adding
 * mails or changing the account address starts a new generation, and the cached context and
 * insight are reused until then. Scan completion is a separate input, sent through a subject, and
 * it decides between the unfinished and finished states. The filter pane can outlive its node, in
 * which case its suggestion options match nothing.
 */
#include "ResultsTreeTestSupport.hpp"
#include "TestLanguage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;

// Mails of exactly this size already count as large, so the tests can reach a threshold by the
// number of mails alone.
constexpr std::int64_t large = SmartSuggestion::largeEmailBytes;

TEST(CategorySuggestions, ALayoutWithoutSuggestionsHasNoStateAndNoInsight) {
    SchedulerFixture fixture;
    const auto spam = fixture.senders(MailCategory::spam);
    // Thirty large mails and a finished scan would be plenty for a suggestion, so the empty
    // results below come from the spam layout and not from a lack of data.
    spam->add({senderRow(mailsFrom("a@x.com", 30, large))});
    spam->scanCompletenessSubject().send(true);
    EXPECT_EQ(spam->smartCleanupState(), std::nullopt);
    EXPECT_FALSE(spam->offersSuggestionReaching(1));
    EXPECT_EQ(spam->insightHighlight(SmartSuggestion::largeEmails), std::nullopt);
}

TEST(CategorySuggestions, TopSendersAreTheTwentyMostFrequentAddresses) {
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::smartCleanup);
    std::vector<std::shared_ptr<SenderGroupNode>> rows;
    SmartSuggestionContext::AddressSet expected;
    for (int sender = 0; sender < 25; ++sender) {
        const auto address = "s" + std::to_string(100 + sender) + "@x.com";
        rows.push_back(senderRow(mailsFrom(address, sender + 1)));
        if (sender >= 5) {
            expected.insert(address);
        }
    }
    node->add(rows);
    EXPECT_EQ(node->currentSuggestionContext().topSenderAddresses(), expected);

    // With fewer than twenty senders all of them qualify, even one with a single mail.
    const auto few = fixture.senders(MailCategory::smartCleanup);
    few->add({senderRow(mailsFrom("a@x.com", 1)), senderRow(mailsFrom("b@x.com", 2))});
    EXPECT_EQ(few->currentSuggestionContext().topSenderAddresses(),
              (SmartSuggestionContext::AddressSet{"a@x.com", "b@x.com"}));

    // A layout without top senders keeps the base context's.
    const SmartSuggestionContext base(referenceDate, "", {"kept@x.com"}, Platform::Foundation::Calendar::current(),
                                      SmartSuggestion::ageBoundaryMonths());
    const auto plain = SenderRowsCategoryNode::make(MailCategory::newslettersAndPromotions, nullptr, referenceDate,
                                                    fixture.any, std::nullopt, base);
    plain->add({senderRow(mailsFrom("a@x.com", 3))});
    EXPECT_EQ(plain->currentSuggestionContext().topSenderAddresses(), SmartSuggestionContext::AddressSet{"kept@x.com"});
}

TEST(CategorySuggestions, TheAccountAddressReplacesTheBaseOnlyWhenSet) {
    SchedulerFixture fixture;
    const SmartSuggestionContext base(referenceDate, "base@x.com", {}, Platform::Foundation::Calendar::current(),
                                      SmartSuggestion::ageBoundaryMonths());
    const auto node =
        SenderRowsCategoryNode::make(MailCategory::senders, nullptr, referenceDate, fixture.any, std::nullopt, base);
    // Until an address is set, the node answers with the one from the base context.
    EXPECT_EQ(node->currentSuggestionContext().accountAddress(), "base@x.com");
    const auto generation = node->mailGeneration();
    node->setAccountAddress("me@x.com");
    // A new address has to advance the generation, or the cached context would go on returning the
    // old address.
    EXPECT_EQ(node->mailGeneration(), generation + 1);
    EXPECT_EQ(node->currentSuggestionContext().accountAddress(), "me@x.com");
    EXPECT_EQ(node->currentSuggestionContext().reference(), referenceDate);
    node->setAccountAddress("me@x.com");
    // Setting the same address again changes nothing, so the generation stays put and no rebuild
    // is caused.
    EXPECT_EQ(node->mailGeneration(), generation + 1);
}

TEST(CategorySuggestions, StateFollowsTheThresholdAndTheScan) {
    SchedulerFixture fixture;
    // An empty node can't tell "no mails yet" from "nothing found" until the scan reports
    // completion, hence the two different states before and after it.
    const auto empty = fixture.senders(MailCategory::smartCleanup);
    EXPECT_EQ(empty->smartCleanupState(), SmartCleanupState::gettingReady);
    empty->scanCompletenessSubject().send(true);
    EXPECT_EQ(empty->smartCleanupState(), SmartCleanupState::nothingToSuggest);

    const auto node = fixture.senders(MailCategory::smartCleanup);
    // 19 large mails in one row and one in another: the sum over rows reaches 20.
    node->add({senderRow(mailsFrom("a@x.com", 19, large)), senderRow(mailsFrom("b@x.com", 1, large))});
    EXPECT_TRUE(node->offersSuggestionReaching(20));
    // The limit is inclusive: 19 + 1 = 20 mails reach 20 but not 21.
    EXPECT_FALSE(node->offersSuggestionReaching(21));
    // Suggestions are already offered while the scan is running, and the completion signal then
    // turns partial into complete without new rows.
    EXPECT_EQ(node->smartCleanupState(), SmartCleanupState::partial);
    node->scanCompletenessSubject().send(true);
    EXPECT_EQ(node->smartCleanupState(), SmartCleanupState::complete);
}

TEST(CategorySuggestions, ContextAndInsightAreRebuiltOncePerGeneration) {
    Language language("en_US.UTF-8");
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::smartCleanup);
    // Both senders have 20 mails, but those of the first are large, so the suggestion covers 20 of
    // the 40.
    node->add({senderRow(mailsFrom("a@x.com", 20, large)), senderRow(mailsFrom("b@x.com", 20))});
    node->scanCompletenessSubject().send(true);

    const auto highlight = node->insightHighlight(SmartSuggestion::largeEmails);
    ASSERT_TRUE(highlight.has_value());
    EXPECT_EQ(highlight->imageSource, "InsightIcon");
    // The expected texts are computed here from the node's own mails and context, so the test
    // compares the cached highlight with a fresh calculation instead of fixed wording.
    std::vector<Mail> mails;
    for (const auto& row : node->mailNodes()) {
        mails.push_back(row->model());
    }
    const SmartSuggestionInsight insight(SmartSuggestion::largeEmails, mails, node->currentSuggestionContext());
    const auto texts = suggestionInsightTexts(SmartSuggestion::largeEmails, insight);
    EXPECT_EQ(highlight->leadText, texts.lead);
    EXPECT_EQ(highlight->detailText, texts.detail);

    // The counters are compared with this baseline, because the calls above have already built the
    // context and the insight.
    const auto contexts = node->suggestionContextBuildCount();
    const auto insights = node->insightBuildCount();
    (void)node->insightHighlight(SmartSuggestion::largeEmails);
    (void)node->currentSuggestionContext();
    EXPECT_EQ(node->suggestionContextBuildCount(), contexts);
    EXPECT_EQ(node->insightBuildCount(), insights);

    // The added row starts a new generation. The two calls that follow should cost one rebuild of
    // each: the first rebuilds, the second finds the result cached.
    node->add({senderRow(mailsFrom("c@x.com", 1, large))}); // a new total size
    (void)node->insightHighlight(SmartSuggestion::largeEmails);
    (void)node->insightHighlight(SmartSuggestion::largeEmails);
    EXPECT_EQ(node->suggestionContextBuildCount(), contexts + 1);
    EXPECT_EQ(node->insightBuildCount(), insights + 1);

    (void)node->insightHighlight(SmartSuggestion::topSenders);
    EXPECT_EQ(node->insightBuildCount(), insights + 2) << "another suggestion is built anew";

    // Once a suggestion's filter is selected, the grouped info carries that suggestion's
    // highlight.
    node->filtersInfo()->setSelectedFilter("email-cleanup-suggestion-large-emails");
    EXPECT_EQ(node->groupedInfo().highlight, node->insightHighlight(SmartSuggestion::largeEmails));
}

TEST(CategorySuggestions, OptionsLoseTheirSnapshotWithTheNode) {
    SchedulerFixture fixture;
    auto node = fixture.senders(MailCategory::smartCleanup);
    const auto rows = std::vector{senderRow(mailsFrom("a@x.com", 25, large))};
    node->add(rows);
    const auto pane = node->filtersInfo();
    // A pointer to an option inside the pane. It stays usable after the node is gone because the
    // test holds the pane itself.
    const Platform::ModuleKit::FilterOption<SenderRowsCategoryNode, SenderGroupNode>* large = nullptr;
    for (const auto& group : pane->groups()) {
        for (const auto& option : group.options) {
            if (option.id.rawValue() == "email-cleanup-suggestion-large-emails") {
                large = &option;
            }
        }
    }
    ASSERT_NE(large, nullptr);
    const auto count = [&] {
        // Starting at -1 keeps a publisher that delivers nothing apart from one that delivers a
        // count of zero.
        std::int64_t value = -1;
        auto subscription = large->valuePresentable(rows).sink([&](const auto& pair) { value = pair.second; });
        return value;
    };
    EXPECT_EQ(count(), 25);
    // The rows are detached first because they are used again after the node has been released.
    node->remove(rows);
    node.reset();
    // The same 25 large mails now count as 0. The pane must not keep its node alive, and its
    // options must behave as they do with no snapshot once the node has gone.
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(large->filter(*rows[0]));
}

} // namespace
