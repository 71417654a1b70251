#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace AgentAbilitiesCore {

/// The names under which one host offers the tools: a prefix before every identifier. Texts that name another tool
/// name it through these, so the model sees the name its host uses.
struct CleanupToolNames {
    std::string prefix;

    /// The skill host's names: no prefix.
    static const CleanupToolNames bare;

    /// `prefix` followed by the identifier's raw value.
    [[nodiscard]] std::string name(const CapabilityID& id) const { return prefix + id.rawValue(); }

    friend bool operator==(const CleanupToolNames&, const CleanupToolNames&) = default;
};

inline const CleanupToolNames CleanupToolNames::bare{};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupToolNames> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupToolNames& names) const noexcept {
        return std::hash<std::string>{}(names.prefix);
    }
};
