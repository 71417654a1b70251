#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace InboxSweepModuleDomain {

/// A kind tag of a mail. The declaration order is the order of `allCases`, of `shown` and of the dominant-kind
/// tie-break of sender groups.
class MailKind {
public:
    enum Case : std::uint8_t {
        primary,
        social,
        promotions,
        updates,
        forums,
        noReply,
        inbox,
        sent,
        draft,
        spam,
        trash,
        chat,
        unread,
        starred,
        important,
    };
    static constexpr std::size_t caseCount = 15;

    constexpr MailKind(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    /// The provider's category tabs other than primary.
    [[nodiscard]] constexpr bool isCategoryTab() const {
        return value_ == social || value_ == promotions || value_ == updates || value_ == forums;
    }
    /// The kinds offered as filters and counted towards a sender group's dominant kind: `primary` to `noReply`.
    [[nodiscard]] constexpr bool isShown() const { return value_ <= noReply; }

    [[nodiscard]] static const std::array<MailKind, caseCount>& allCases();
    /// The `isShown` kinds in `allCases` order.
    [[nodiscard]] static std::span<const MailKind> shown();

private:
    Case value_;
};

/// A set of kind tags, one bit per kind.
class MailKindSet {
public:
    constexpr MailKindSet() = default;
    constexpr MailKindSet(std::initializer_list<MailKind> kinds) {
        for (const MailKind kind : kinds) {
            bits_ |= bit(kind);
        }
    }

    [[nodiscard]] constexpr bool contains(MailKind kind) const { return (bits_ & bit(kind)) != 0; }
    [[nodiscard]] constexpr bool empty() const { return bits_ == 0; }
    [[nodiscard]] constexpr std::size_t size() const { return static_cast<std::size_t>(__builtin_popcount(bits_)); }
    /// Whether any kind of `other` is also here.
    [[nodiscard]] constexpr bool intersects(MailKindSet other) const { return (bits_ & other.bits_) != 0; }

    constexpr void insert(MailKind kind) { bits_ |= bit(kind); }
    constexpr void erase(MailKind kind) { bits_ &= static_cast<std::uint16_t>(~bit(kind)); }

    /// The kinds held, in declaration order.
    [[nodiscard]] std::vector<MailKind> members() const;

    friend constexpr bool operator==(MailKindSet, MailKindSet) = default;

private:
    static constexpr std::uint16_t bit(MailKind kind) {
        return static_cast<std::uint16_t>(1U << static_cast<unsigned>(static_cast<MailKind::Case>(kind)));
    }

    std::uint16_t bits_ = 0;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailKind> {
    std::size_t operator()(InboxSweepModuleDomain::MailKind kind) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::MailKind::Case>(kind));
    }
};
