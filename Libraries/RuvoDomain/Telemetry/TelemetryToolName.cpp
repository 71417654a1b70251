/*
 * Sorts a tool name into one of three kinds and hashes the result. The public constructor hands
 * the name to `classify` and turns an empty answer into `other`, which carries no text.
 */
#include <RuvoDomain/Telemetry/TelemetryToolName.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDomain {

namespace {

std::optional<TelemetryToolName> classify(std::string_view name, std::string_view sparrowickPrefix,
                                          const std::unordered_set<std::string>& ownTools) {
    // Every name starts with an empty prefix, so an empty one must switch this test off.
    if (!sparrowickPrefix.empty() && name.starts_with(sparrowickPrefix)) {
        // When the rest is empty or no valid token, the whole name still gets its chance among the
        // own tools.
        if (auto rest = TelemetryToken::make(name.substr(sparrowickPrefix.size()))) {
            return TelemetryToolName::sparrowick(std::move(*rest));
        }
    }
    if (ownTools.contains(std::string(name))) {
        if (auto token = TelemetryToken::make(name)) {
            return TelemetryToolName::own(std::move(*token));
        }
    }
    return std::nullopt;
}

} // namespace

TelemetryToolName::TelemetryToolName(std::string_view name, std::string_view sparrowickPrefix,
                                     const std::unordered_set<std::string>& ownTools)
    : TelemetryToolName(classify(name, sparrowickPrefix, ownTools).value_or(other())) {}

} // namespace RuvoDomain

std::size_t
std::hash<RuvoDomain::TelemetryToolName>::operator()(const RuvoDomain::TelemetryToolName& name) const noexcept {
    auto seed = std::hash<int>{}(static_cast<int>(name.kind()));
    // `other` has no token, so its hash comes from the kind alone.
    if (const auto& token = name.token()) {
        seed = Platform::Foundation::Unicode::hashCombine(seed, std::hash<RuvoDomain::TelemetryToken>{}(*token));
    }
    return seed;
}
