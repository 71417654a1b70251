#pragma once

#include <RuvoDomain/Telemetry/TelemetryToken.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace RuvoDomain {

/// A tool name as telemetry reports it: a host cleaner tool without its prefix, one of the assistant's own tools, or
/// anything else. Only names that make valid tokens are ever carried.
class TelemetryToolName {
public:
    enum class Case { sparrowick, own, other };

    /// Classifies `name`: the host prefix test comes first, then exact membership in `ownTools`; never fails.
    TelemetryToolName(std::string_view name, std::string_view sparrowickPrefix,
                      const std::unordered_set<std::string>& ownTools);

    [[nodiscard]] static TelemetryToolName sparrowick(TelemetryToken tool) {
        return {Case::sparrowick, std::move(tool)};
    }
    [[nodiscard]] static TelemetryToolName own(TelemetryToken tool) { return {Case::own, std::move(tool)}; }
    [[nodiscard]] static TelemetryToolName other() { return {Case::other, std::nullopt}; }

    [[nodiscard]] Case kind() const { return case_; }
    /// The carried token: the name without the host prefix, or the full own tool name; nothing for `other`.
    [[nodiscard]] const std::optional<TelemetryToken>& token() const { return token_; }

    friend bool operator==(const TelemetryToolName&, const TelemetryToolName&) = default;

private:
    TelemetryToolName(Case kind, std::optional<TelemetryToken> token) : case_(kind), token_(std::move(token)) {}

    Case case_;
    std::optional<TelemetryToken> token_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TelemetryToolName> {
    std::size_t operator()(const RuvoDomain::TelemetryToolName& name) const noexcept;
};
