#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

/// What has been unsubscribed, as plain tokens the mail store keeps per account: subscription keys'
/// `storageToken`s and "published:" tokens naming one endpoint of one sender.
class UnsubscribedEndpoints {
public:
    using TokenSet = std::unordered_set<std::string, Platform::Foundation::Unicode::CanonicalHash,
                                        Platform::Foundation::Unicode::CanonicalEqual>;

    explicit UnsubscribedEndpoints(TokenSet tokens) : tokens_(std::move(tokens)) {}

    [[nodiscard]] static const UnsubscribedEndpoints& empty();

    [[nodiscard]] const TokenSet& tokens() const { return tokens_; }
    [[nodiscard]] bool isEmpty() const { return tokens_.empty(); }

    /// A one-click mail whose published endpoint is held, or whose standard subscription key is.
    [[nodiscard]] bool covers(const Mail& mail) const;

    /// "published:" + address + " " + endpoint, both taken unchanged.
    [[nodiscard]] static std::string publishedToken(std::string_view address, std::string_view endpoint);

    /// The union with `tokens`; the receiver is unchanged.
    [[nodiscard]] UnsubscribedEndpoints adding(const std::vector<std::string>& tokens) const;

    /// The tokens to remember after unsubscribing `senders`: for each subscription whose senders were all among
    /// them, its key's token and then one published token per one-click mail, in mail order, repeats kept.
    [[nodiscard]] static std::vector<std::string> tokens(const std::unordered_set<Sender>& senders,
                                                         const std::vector<MailSubscription>& subscriptions);

    friend bool operator==(const UnsubscribedEndpoints&, const UnsubscribedEndpoints&) = default;

private:
    TokenSet tokens_;
};

} // namespace InboxSweepModuleDomain
