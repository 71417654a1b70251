#pragma once

#include <InboxSweepModuleDomain/Mail/MailSubscriptionKey.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <optional>

namespace InboxSweepModule {

/// What a sender group row stands for: one sender, or one subscription with the sender that names the row while it
/// holds no mails. Deliberately without equality: rows are told apart by their `RowKey`.
class RowIdentity {
public:
    enum class Case { sender, subscription };

    [[nodiscard]] static RowIdentity sender(InboxSweepModuleDomain::Sender sender) {
        return RowIdentity(Case::sender, std::nullopt, std::move(sender));
    }
    [[nodiscard]] static RowIdentity subscription(InboxSweepModuleDomain::MailSubscriptionKey key,
                                                  InboxSweepModuleDomain::Sender designated) {
        return RowIdentity(Case::subscription, std::move(key), std::move(designated));
    }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The sender of `sender`, the designated sender of `subscription`.
    [[nodiscard]] const InboxSweepModuleDomain::Sender& sender() const { return sender_; }
    /// The key of `subscription`; none for `sender`.
    [[nodiscard]] const std::optional<InboxSweepModuleDomain::MailSubscriptionKey>& subscriptionKey() const {
        return key_;
    }

private:
    RowIdentity(Case kind, std::optional<InboxSweepModuleDomain::MailSubscriptionKey> key,
                InboxSweepModuleDomain::Sender sender)
        : kind_(kind), key_(std::move(key)), sender_(std::move(sender)) {}

    Case kind_;
    std::optional<InboxSweepModuleDomain::MailSubscriptionKey> key_;
    InboxSweepModuleDomain::Sender sender_;
};

} // namespace InboxSweepModule
