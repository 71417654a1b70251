#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace InboxSweepModuleDomain {

/// A category of the review screens.
class MailCategory {
public:
    enum Case : std::uint8_t { smartCleanup, newslettersAndPromotions, manageSubscriptions, spam, drafts, senders };
    /// What a row of the category stands for.
    enum class RowGrouping { sender, subscription };

    constexpr MailCategory(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<MailCategory, 6>& allCases();
    [[nodiscard]] static std::span<const MailCategory> displayOrder();

    /// Whether `mail` belongs to the category. `senders` holds every mail but spam that is not a draft.
    [[nodiscard]] bool contains(const Mail& mail) const;

    /// Absent for `drafts`, which lists mails.
    [[nodiscard]] std::optional<RowGrouping> rowGrouping() const;
    [[nodiscard]] bool listsDrafts() const { return value_ == drafts || value_ == senders; }
    [[nodiscard]] bool isSenderGrouped() const { return value_ != drafts; }
    [[nodiscard]] bool countsSendersInFooter() const {
        return value_ == smartCleanup || value_ == newslettersAndPromotions || value_ == manageSubscriptions ||
               value_ == senders;
    }
    /// A view the provider also has.
    [[nodiscard]] bool isProviderView() const {
        return value_ == newslettersAndPromotions || value_ == spam || value_ == drafts;
    }
    [[nodiscard]] bool selectsWholeRows() const { return value_ == manageSubscriptions; }
    [[nodiscard]] bool opensCategorySection() const { return value_ == senders; }

private:
    Case value_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailCategory> {
    std::size_t operator()(InboxSweepModuleDomain::MailCategory category) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::MailCategory::Case>(category));
    }
};
