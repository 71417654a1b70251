#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace AgentAbilitiesCore {

/// A worked example of the skill: a user request, the topic that covers it, the phrase of the topic's description
/// it is an instance of, and the first call the agent is expected to make.
struct RSkillCase {
    /// A group and a lower-camel name, such as "apps.uninstall".
    std::string id;
    /// As a user writes it; the answers to follow-up questions follow as "; to <question>: <answer>".
    std::string request;
    std::string topic;
    std::string trigger;
    /// Absent when the expected answer needs no call.
    std::optional<CapabilityID> tool;
    CapabilityArgumentMap arguments;

    friend bool operator==(const RSkillCase&, const RSkillCase&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::RSkillCase> {
    std::size_t operator()(const AgentAbilitiesCore::RSkillCase& skillCase) const noexcept;
};
