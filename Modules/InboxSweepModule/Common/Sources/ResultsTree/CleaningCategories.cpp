#include <InboxSweepModule/Common/Sources/ResultsTree/CleaningCategories.hpp>

namespace InboxSweepModule {

using Platform::ModuleKit::CleaningCategory;

const CleaningCategory& EmailCleanupCleaningCategories::inboxSweepModule() {
    static const CleaningCategory category("Inbox Sweep Module");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailSmartCleanup() {
    static const CleaningCategory category("Email Smart Cleanup");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailNewslettersAndPromotions() {
    static const CleaningCategory category("Email Newsletters & Promotions");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailSubscriptions() {
    static const CleaningCategory category("Email Subscriptions");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailSpam() {
    static const CleaningCategory category("Email Spam");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailDrafts() {
    static const CleaningCategory category("Email Drafts");
    return category;
}

const CleaningCategory& EmailCleanupCleaningCategories::emailSenders() {
    static const CleaningCategory category("Email Senders");
    return category;
}

Platform::ModuleKit::SortingOptions makeCategorySortingOptions() {
    using Platform::ModuleKit::SortableNodeAttributes;
    using Platform::ModuleKit::SortingOption;
    return {{SortingOption::size(), SortingOption::itemsCount(), SortingOption::name(&SortableNodeAttributes::size),
             SortingOption::date()},
            Platform::ModuleKit::SortingOptionKey::size,
            Platform::ModuleKit::SortingOptions::defaultOrderOptions()};
}

} // namespace InboxSweepModule
