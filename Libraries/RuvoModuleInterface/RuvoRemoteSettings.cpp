/*
 * Turns the host's settings into effective values: applied() overlays them on a turn policy,
 * passing times through timeLimit(), and disablesTool() answers lookups by name. None of these
 * calls changes the settings.
 */
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <cmath>

namespace RuvoModuleInterface {

using Platform::Concurrency::Duration;

const RuvoRemoteSettings& RuvoRemoteSettings::builtIn() {
    static const RuvoRemoteSettings settings{
        .disabledTools = {},
        .disabledWorkflows = {},
        .sendsTelemetry = false,
        .sendsChatText = false,
        .showsFeedback = false,
    };
    return settings;
}

RuvoDomain::TurnPolicy RuvoRemoteSettings::applied(const RuvoDomain::TurnPolicy& policy) const {
    // A present time always yields a duration, so 0 becomes a zero limit and does not remove the
    // policy's limit.
    const auto seconds = [](std::optional<double> value, const std::optional<Duration>& standard) {
        return value ? std::optional<Duration>(timeLimit(*value)) : standard;
    };
    return RuvoDomain::TurnPolicy(maxSteps.value_or(policy.maxSteps()),
                                  seconds(modelTimeLimitSeconds, policy.modelTimeLimit()),
                                  tokenBudget ? tokenBudget : policy.tokenBudget(),
                                  seconds(readOnlyToolTimeLimitSeconds, policy.readOnlyToolTimeLimit()),
                                  holdsCardForText.value_or(policy.holdsCardForText()),
                                  holdsCardForSelection.value_or(policy.holdsCardForSelection()));
}

Duration RuvoRemoteSettings::timeLimit(double seconds) {
    constexpr double longest = 604800;
    // Negated so that NaN, which fails every comparison, ends here and never reaches llround.
    if (!(seconds > 0)) {
        return Duration::zero();
    }
    // Tested before scaling, so infinity is capped too and the product stays at most 604800000.
    if (seconds > longest) {
        return Duration::seconds(std::int64_t(longest));
    }
    // std::llround rounds halves away from zero.
    return Duration::milliseconds(std::llround(seconds * 1000));
}

bool RuvoRemoteSettings::disablesTool(std::string_view name, std::string_view capabilityServer) const {
    if (disabledTools.contains(std::string(name))) {
        return true;
    }
    const std::string prefix = "mcp_" + std::string(capabilityServer) + "_";
    // For the server "files", "mcp_files_move" is looked up as "move"; a name equal to the bare
    // prefix leaves nothing to look up.
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           disabledTools.contains(std::string(name.substr(prefix.size())));
}

} // namespace RuvoModuleInterface
