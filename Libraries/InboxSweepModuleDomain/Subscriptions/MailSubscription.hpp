#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailSubscriptionKey.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

/// The mails of one mailing list, or of one sender address on no known list, that a policy admits.
class MailSubscription {
public:
    using AddressSet = std::unordered_set<std::string, Platform::Foundation::Unicode::CanonicalHash,
                                          Platform::Foundation::Unicode::CanonicalEqual>;

    /// Absent for no mails, or when any mail is not filed under `key` by `policy`.
    [[nodiscard]] static std::optional<MailSubscription> make(const MailSubscriptionKey& key, std::vector<Mail> mails,
                                                              const MailSubscriptionPolicy& policy);

    /// The subscriptions of `mails` in the order of their first mail, each with its mails in input order; mails
    /// without a key are left out.
    [[nodiscard]] static std::vector<MailSubscription> group(const std::vector<Mail>& mails,
                                                             const MailSubscriptionPolicy& policy);

    [[nodiscard]] const MailSubscriptionKey& key() const { return key_; }
    [[nodiscard]] const std::vector<Mail>& mails() const { return mails_; }
    /// The newest mail; among equally new ones the smallest identifier.
    [[nodiscard]] const Mail& designatedMail() const { return mails_[designated_]; }
    /// The sum of the mails' sizes, saturating at the largest 64-bit value.
    [[nodiscard]] std::int64_t size() const { return size_; }
    [[nodiscard]] const AddressSet& addresses() const { return addresses_; }

    [[nodiscard]] const Sender& sender() const { return designatedMail().sender(); }
    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(mails_.size()); }
    [[nodiscard]] Platform::Foundation::Date newestMailDate() const { return designatedMail().date(); }

    friend bool operator==(const MailSubscription& a, const MailSubscription& b) {
        return a.key_ == b.key_ && a.mails_ == b.mails_ && a.designatedMail() == b.designatedMail() &&
               a.size_ == b.size_ && a.addresses_ == b.addresses_;
    }

private:
    MailSubscription(MailSubscriptionKey key, std::vector<Mail> mails);

    MailSubscriptionKey key_;
    std::vector<Mail> mails_;
    std::size_t designated_ = 0;
    std::int64_t size_ = 0;
    AddressSet addresses_;
};

/// The activity filters the filter pane offers for subscriptions.
class MailSubscriptionFilter {
public:
    enum Case : std::uint8_t { unread, inbox, allEmailsUnread, activeIn30Days, sendsOften, manyEmails };

    /// Fixed spans of seconds, not calendar days.
    static constexpr double activeWindowSeconds = 2'592'000;
    static constexpr double oftenWindowSeconds = 5'184'000;
    static constexpr std::int64_t oftenMinimumMails = 4;
    static constexpr std::int64_t manyMinimumMails = 5;

    constexpr MailSubscriptionFilter(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<MailSubscriptionFilter, 6>& allCases();

    /// The windows include their boundary instant.
    [[nodiscard]] bool matches(const MailSubscription& subscription, Platform::Foundation::Date reference) const;

private:
    Case value_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailSubscriptionFilter> {
    std::size_t operator()(InboxSweepModuleDomain::MailSubscriptionFilter filter) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::MailSubscriptionFilter::Case>(filter));
    }
};
