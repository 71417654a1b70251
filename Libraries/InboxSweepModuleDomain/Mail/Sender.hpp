#pragma once

#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace InboxSweepModuleDomain {

/// The sender of a mail. Equality and hashing use the address only: one address under two display names is one
/// sender.
class Sender {
public:
    /// Lower-cases `address`; keeps `displayName` unchanged.
    Sender(std::string_view address, std::optional<std::string> displayName);

    [[nodiscard]] const std::string& address() const { return address_; }
    [[nodiscard]] const std::optional<std::string>& displayName() const { return displayName_; }

    /// The display name cleaned for showing; absent when there is none or nothing remains.
    [[nodiscard]] std::optional<std::string> identifiedName() const;
    [[nodiscard]] std::optional<std::string> identifiedAddress() const;

    friend bool operator==(const Sender& a, const Sender& b) {
        return Platform::Foundation::Unicode::equivalent(a.address_, b.address_);
    }

private:
    std::string address_;
    std::optional<std::string> displayName_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::Sender> {
    std::size_t operator()(const InboxSweepModuleDomain::Sender& sender) const {
        return Platform::Foundation::Unicode::canonicalHash(sender.address());
    }
};
