/*
 * Keeps unsubscriptions as strings and tests mails against them. `tokens` writes two sorts, a
 * subscription's key token and a sender-and-endpoint token, and `covers` rebuilds the same strings
 * from a mail to look them up, so both sides must go on building them identically. No method
 * changes the held set: `adding` returns a merged copy.
 */
#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

const UnsubscribedEndpoints& UnsubscribedEndpoints::empty() {
    static const UnsubscribedEndpoints value{TokenSet{}};
    return value;
}

std::string UnsubscribedEndpoints::publishedToken(std::string_view address, std::string_view endpoint) {
    std::string token;
    // 11 is the 10 characters of the prefix plus the separating space.
    token.reserve(11 + address.size() + endpoint.size());
    token.append("published:").append(address).append(" ").append(endpoint);
    return token;
}

bool UnsubscribedEndpoints::covers(const Mail& mail) const {
    if (tokens_.empty()) {
        return false;
    }
    if (const auto& endpoint = mail.unsubscribeEndpoint()) {
        // This test does not ask the policy, so a spam or draft mail can be covered here although
        // it gets no key below.
        if (tokens_.contains(publishedToken(mail.sender().address(), *endpoint))) {
            return true;
        }
    }
    const auto key = MailSubscriptionPolicy::standard().key(mail);
    return key && tokens_.contains(key->storageToken());
}

UnsubscribedEndpoints UnsubscribedEndpoints::adding(const std::vector<std::string>& tokens) const {
    TokenSet merged = tokens_;
    merged.insert(tokens.begin(), tokens.end());
    return UnsubscribedEndpoints(std::move(merged));
}

std::vector<std::string> UnsubscribedEndpoints::tokens(const std::unordered_set<Sender>& senders,
                                                       const std::vector<MailSubscription>& subscriptions) {
    MailSubscription::AddressSet addresses;
    for (const Sender& sender : senders) {
        addresses.insert(sender.address());
    }
    std::vector<std::string> result;
    for (const MailSubscription& subscription : subscriptions) {
        const auto& held = subscription.addresses();
        // The empty check is needed because `all_of` holds for an empty range. A subscription with
        // senders a and b yields nothing when only a is in `senders`.
        if (held.empty() ||
            !std::ranges::all_of(held, [&](const std::string& address) { return addresses.contains(address); })) {
            continue;
        }
        result.push_back(subscription.key().storageToken());
        for (const Mail& mail : subscription.mails()) {
            if (const auto& endpoint = mail.unsubscribeEndpoint()) {
                result.push_back(publishedToken(mail.sender().address(), *endpoint));
            }
        }
    }
    return result;
}

} // namespace InboxSweepModuleDomain
