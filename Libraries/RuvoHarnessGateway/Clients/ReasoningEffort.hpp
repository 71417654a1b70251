/*
 * Wraps an effort name in its own type, with constants for the common names, equality and a hash,
 * so that it can be compared and used as a key in unordered containers.
 */
#pragma once

#include <functional>
#include <string>

namespace RuvoHarnessGateway {

/// A reasoning effort as the provider names it; any text is valid and is sent unchanged.
struct ReasoningEffort {
    std::string rawValue;

    explicit ReasoningEffort(std::string rawValue) : rawValue(std::move(rawValue)) {}
    // Not explicit, so a string literal converts by itself where an effort is expected; the
    // pointer must not be null.
    ReasoningEffort(const char* rawValue) : rawValue(rawValue) {}

    // Only declared here, because the type is still incomplete inside its own body; the inline
    // definitions below let several sources include the header.
    static const ReasoningEffort minimal;
    static const ReasoningEffort low;
    static const ReasoningEffort medium;
    static const ReasoningEffort high;
    static const ReasoningEffort xhigh;
    static const ReasoningEffort max;

    friend bool operator==(const ReasoningEffort&, const ReasoningEffort&) = default;
};

inline const ReasoningEffort ReasoningEffort::minimal{"minimal"};
inline const ReasoningEffort ReasoningEffort::low{"low"};
inline const ReasoningEffort ReasoningEffort::medium{"medium"};
inline const ReasoningEffort ReasoningEffort::high{"high"};
inline const ReasoningEffort ReasoningEffort::xhigh{"xhigh"};
inline const ReasoningEffort ReasoningEffort::max{"max"};

} // namespace RuvoHarnessGateway

// Hashes the same text that equality compares, so equal efforts hash alike.
template <> struct std::hash<RuvoHarnessGateway::ReasoningEffort> {
    std::size_t operator()(const RuvoHarnessGateway::ReasoningEffort& effort) const noexcept {
        return std::hash<std::string>{}(effort.rawValue);
    }
};
