#pragma once

#include <optional>
#include <string>

namespace Platform::SecretStore {

/// What names one generic-password item: its service and account, and an access group only when one is given.
struct GenericPasswordAttributes {
    std::string service;
    std::string account;
    std::optional<std::string> accessGroup;

    friend bool operator==(const GenericPasswordAttributes&, const GenericPasswordAttributes&) = default;
};

} // namespace Platform::SecretStore
