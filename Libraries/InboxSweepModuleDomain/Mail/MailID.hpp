/*
 * Wraps a message identifier so that it can be compared and used as a key in hashed containers.
 */
#pragma once

#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace InboxSweepModuleDomain {

/// The provider's message identifier, kept as given (no case folding).
class MailID {
public:
    // Explicit, so a plain string never turns into an identifier unnoticed.
    explicit MailID(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }

    friend bool operator==(const MailID& a, const MailID& b) {
        return Platform::Foundation::Unicode::equivalent(a.rawValue_, b.rawValue_);
    }

private:
    std::string rawValue_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailID> {
    // Identifiers that `==` calls equal must hash alike, or hashed lookups would miss them; change
    // both together.
    std::size_t operator()(const InboxSweepModuleDomain::MailID& id) const {
        return Platform::Foundation::Unicode::canonicalHash(id.rawValue());
    }
};
