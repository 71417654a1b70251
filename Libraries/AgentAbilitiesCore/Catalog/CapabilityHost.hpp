#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>

namespace AgentAbilitiesCore {

/// The response profile of a host: what a response built for it carries. The chat is the host equal to
/// `inAppChat`; any other value is the skill host.
struct CapabilityHost {
    /// A success's text also carries the structured result as JSON text.
    bool textIncludesJSON;
    /// A failure's text begins with "[code] ".
    bool errorCodeInText;
    /// The structured result may keep file paths; when false every "path" member is removed.
    bool publishesFilePaths;
    /// A failure's text is the skill host's failure text instead of the failure's message.
    bool rulesInSkills;

    static const CapabilityHost inAppChat;
    static const CapabilityHost rSkill;

    friend constexpr bool operator==(const CapabilityHost&, const CapabilityHost&) = default;
};

inline constexpr CapabilityHost CapabilityHost::inAppChat{true, false, false, false};
inline constexpr CapabilityHost CapabilityHost::rSkill{false, true, true, true};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityHost> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityHost& host) const {
        return Platform::Foundation::hashValues(host.textIncludesJSON, host.errorCodeInText, host.publishesFilePaths,
                                                host.rulesInSkills);
    }
};
