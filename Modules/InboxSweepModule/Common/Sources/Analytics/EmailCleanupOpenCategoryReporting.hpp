#pragma once

#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <Platform/TreeNodes/SelectionState.hpp>

#include <cstdint>

namespace InboxSweepModule {

/// What the analytics tracker reads of the open result category; the results tree's category node implements it and
/// the tracker holds it weakly.
class EmailCleanupOpenCategoryReporting {
public:
    virtual ~EmailCleanupOpenCategoryReporting() = default;

    [[nodiscard]] virtual InboxSweepModuleDomain::MailCategory reportedMailCategory() const = 0;
    /// Bytes of the category's mails.
    [[nodiscard]] virtual std::int64_t reportedSize() const = 0;
    [[nodiscard]] virtual std::int64_t reportedMailCount() const = 0;
    [[nodiscard]] virtual Platform::TreeNodes::SelectionState reportedSelectionState() const = 0;
};

} // namespace InboxSweepModule
