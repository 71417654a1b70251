#pragma once

#include <InboxSweepModuleDomain/Mail/MailSubscriptionKey.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace InboxSweepModule {

/// The key of one sender's row: the sender's address and display name exactly as stored, with no cleaning. One
/// address under two display names gives two keys; an absent display name and an empty one differ.
struct SenderGroupKey {
    std::string address;
    std::optional<std::string> displayName;

    [[nodiscard]] static SenderGroupKey of(const InboxSweepModuleDomain::Sender& sender) {
        return {sender.address(), sender.displayName()};
    }

    friend bool operator==(const SenderGroupKey& a, const SenderGroupKey& b) {
        return Platform::Foundation::Unicode::equivalent(a.address, b.address) &&
               Platform::Foundation::Unicode::equivalent(a.displayName, b.displayName);
    }
};

/// The key under which the tree keeps a sender or subscription row.
class RowKey {
public:
    enum class Case { sender, subscription };

    [[nodiscard]] static RowKey sender(SenderGroupKey key) {
        return RowKey(Payload(std::in_place_index<0>, std::move(key)));
    }
    [[nodiscard]] static RowKey subscription(InboxSweepModuleDomain::MailSubscriptionKey key) {
        return RowKey(Payload(std::in_place_index<1>, std::move(key)));
    }

    [[nodiscard]] Case kind() const { return static_cast<Case>(payload_.index()); }
    [[nodiscard]] const SenderGroupKey* senderKey() const { return std::get_if<0>(&payload_); }
    [[nodiscard]] const InboxSweepModuleDomain::MailSubscriptionKey* subscriptionKey() const {
        return std::get_if<1>(&payload_);
    }

    /// Equal keys hash alike, so differing hashes settle most comparisons before the payloads are compared.
    friend bool operator==(const RowKey& a, const RowKey& b) { return a.hash_ == b.hash_ && a.payload_ == b.payload_; }

private:
    friend struct std::hash<RowKey>;
    using Payload = std::variant<SenderGroupKey, InboxSweepModuleDomain::MailSubscriptionKey>;

    // The hash is taken once: a fold looks each key up several times, and hashing folds the texts' Unicode.
    explicit RowKey(Payload payload);

    Payload payload_;
    std::size_t hash_;
};

} // namespace InboxSweepModule

template <> struct std::hash<InboxSweepModule::SenderGroupKey> {
    std::size_t operator()(const InboxSweepModule::SenderGroupKey& key) const {
        return Platform::Foundation::hashValues(key.address, key.displayName);
    }
};

template <> struct std::hash<InboxSweepModule::RowKey> {
    /// The case, then the payload.
    std::size_t operator()(const InboxSweepModule::RowKey& key) const { return key.hash_; }
};

// Here, where the payloads' hashes are known.
inline InboxSweepModule::RowKey::RowKey(Payload payload)
    : payload_(std::move(payload)), hash_(Platform::Foundation::hashValues(payload_)) {}
