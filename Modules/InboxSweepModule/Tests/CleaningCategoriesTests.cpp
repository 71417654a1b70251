/*
 * Pins the texts of the cleaning categories, the fact that each is a single shared object, and the
 * order and defaults of the sorting options.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/CleaningCategories.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace InboxSweepModule;
using namespace Platform::ModuleKit;
using Categories = EmailCleanupCleaningCategories;

TEST(CleaningCategories, ValuesAreMadeOnceWithTheirTexts) {
    struct Case {
        // The accessors return references, which lets the table hold plain function pointers and
        // the test compare addresses.
        const CleaningCategory& (*category)();
        const char* text;
    } cases[] = {
        {&Categories::inboxSweepModule, "Inbox Sweep Module"},
        {&Categories::emailSmartCleanup, "Email Smart Cleanup"},
        {&Categories::emailNewslettersAndPromotions, "Email Newsletters & Promotions"},
        {&Categories::emailSubscriptions, "Email Subscriptions"},
        {&Categories::emailSpam, "Email Spam"},
        {&Categories::emailDrafts, "Email Drafts"},
        {&Categories::emailSenders, "Email Senders"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.category().rawValue(), c.text);
        // Two calls must give the same object, so a value rebuilt on every call would fail here
        // even with the right text.
        EXPECT_EQ(&c.category(), &c.category()) << c.text;
    }
}

TEST(CleaningCategories, CategorySortingOptions) {
    const auto options = makeCategorySortingOptions();
    EXPECT_EQ(options.options,
              (std::vector{SortingOption::size(), SortingOption::itemsCount(),
                           SortingOption::name(&SortableNodeAttributes::size), SortingOption::date()}));
    EXPECT_EQ(options.selectedKey, SortingOptionKey::size);
    EXPECT_EQ(options.orders, SortingOptions::defaultOrderOptions());
    // This shows that comparing options takes the tie-breaker into account, so the list comparison
    // above does check that equal names fall back to size.
    EXPECT_NE(options.options[2], SortingOption::name()) << "equal names are ordered by size";
}

} // namespace
