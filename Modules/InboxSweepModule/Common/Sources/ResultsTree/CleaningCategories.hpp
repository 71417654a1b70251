#pragma once

#include <Platform/ModuleKit/Results/CategoryNode.hpp>
#include <Platform/ModuleKit/Results/SortingOptions.hpp>

namespace InboxSweepModule {

/// The statistics categories the feature reports to the host, each made once on first use.
struct EmailCleanupCleaningCategories {
    using CleaningCategory = Platform::ModuleKit::CleaningCategory;

    /// "Inbox Sweep Module": the root's.
    [[nodiscard]] static const CleaningCategory& inboxSweepModule();
    [[nodiscard]] static const CleaningCategory& emailSmartCleanup();
    [[nodiscard]] static const CleaningCategory& emailNewslettersAndPromotions();
    [[nodiscard]] static const CleaningCategory& emailSubscriptions();
    [[nodiscard]] static const CleaningCategory& emailSpam();
    [[nodiscard]] static const CleaningCategory& emailDrafts();
    [[nodiscard]] static const CleaningCategory& emailSenders();
};

/// The sorting every category offers: size, items count, name (equal names by size) and date; size selected; the
/// default orders.
[[nodiscard]] Platform::ModuleKit::SortingOptions makeCategorySortingOptions();

} // namespace InboxSweepModule
