#pragma once

#include <InboxSweepModuleDomain/Mail/MailingListIdentity.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace InboxSweepModuleDomain {

/// The name of a subscription: one mailing list, or one sender address for mails on no known list.
class MailSubscriptionKey {
public:
    enum class Case { list, address };

    [[nodiscard]] static MailSubscriptionKey list(MailingListIdentity::Token token) {
        return MailSubscriptionKey(Case::list, token.value());
    }
    /// `address` as the sender holds it (lower case).
    [[nodiscard]] static MailSubscriptionKey address(std::string address) {
        return MailSubscriptionKey(Case::address, std::move(address));
    }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The list token's value or the address.
    [[nodiscard]] const std::string& text() const { return text_; }
    /// The payload of `address`.
    [[nodiscard]] std::optional<std::string> address() const {
        return kind_ == Case::address ? std::optional<std::string>(text_) : std::nullopt;
    }
    /// The token of `list`.
    [[nodiscard]] std::optional<MailingListIdentity::Token> listToken() const {
        return kind_ == Case::list ? std::optional<MailingListIdentity::Token>(MailingListIdentity::Token(text_))
                                   : std::nullopt;
    }
    /// What the mail store remembers for an unsubscribed subscription: "subscription:list:" + the token or
    /// "subscription:address:" + the address.
    [[nodiscard]] std::string storageToken() const {
        return (kind_ == Case::list ? "subscription:list:" : "subscription:address:") + text_;
    }

    friend bool operator==(const MailSubscriptionKey& a, const MailSubscriptionKey& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.text_, b.text_);
    }

private:
    MailSubscriptionKey(Case kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Case kind_;
    std::string text_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailSubscriptionKey> {
    /// Whether it is an address, then the text.
    std::size_t operator()(const InboxSweepModuleDomain::MailSubscriptionKey& key) const {
        return Platform::Foundation::hashValues(
            key.kind() == InboxSweepModuleDomain::MailSubscriptionKey::Case::address, key.text());
    }
};
