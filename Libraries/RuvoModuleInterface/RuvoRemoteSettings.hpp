#pragma once

#include <RuvoDomain/Turn/TurnPolicy.hpp>

#include <Platform/Concurrency/Duration.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace RuvoModuleInterface {

/// How the host tunes the assistant. It only carries values: how the host obtains them is its own business.
/// Made with designated initialisers in field order; equal when all thirteen fields are (sets by membership, a
/// not-a-number time never equal).
struct RuvoRemoteSettings {
    /// Tool names switched off.
    std::set<std::string> disabledTools;
    /// Workflow names switched off.
    std::set<std::string> disabledWorkflows;
    /// Each present value replaces the standard turn policy's.
    std::optional<std::int64_t> maxSteps = std::nullopt;
    std::optional<double> modelTimeLimitSeconds = std::nullopt;
    std::optional<double> readOnlyToolTimeLimitSeconds = std::nullopt;
    std::optional<std::int64_t> tokenBudget = std::nullopt;
    std::optional<bool> holdsCardForText = std::nullopt;
    std::optional<bool> holdsCardForSelection = std::nullopt;
    /// The model to use.
    std::optional<std::string> model = std::nullopt;
    bool sendsTelemetry;
    /// Whether chat text may be reported.
    bool sendsChatText;
    /// The most chat text reported.
    std::optional<std::int64_t> chatTextLimit = std::nullopt;
    /// Whether replies offer the feedback controls.
    bool showsFeedback;

    /// What a host uses when it has nothing better: empty sets, nothing optional, the three switches off.
    [[nodiscard]] static const RuvoRemoteSettings& builtIn();

    /// `policy` with every present limit and hold switch of these settings in place of its own; times become
    /// durations by `timeLimit`.
    [[nodiscard]] RuvoDomain::TurnPolicy applied(const RuvoDomain::TurnPolicy& policy) const;

    /// A time setting in seconds as whole milliseconds, rounded half away from zero: a negative value (or NaN)
    /// counts as 0, and anything above 604800 s (7 days) as 604800 s.
    [[nodiscard]] static Platform::Concurrency::Duration timeLimit(double seconds);

    /// Whether the tool `name` is switched off: its name is disabled, or it is the capability tool "mcp_" +
    /// `capabilityServer` + "_" + a disabled capability name.
    [[nodiscard]] bool disablesTool(std::string_view name, std::string_view capabilityServer) const;

    friend bool operator==(const RuvoRemoteSettings&, const RuvoRemoteSettings&) = default;
};

} // namespace RuvoModuleInterface
