#pragma once

#include <RuvoHarnessGateway/Clients/ReasoningEffort.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// How much reasoning a request asks for.
class ReasoningMode {
public:
    enum class Case { off, auto_, effort };

    /// Reasoning switched off; earlier reasoning is not sent back.
    [[nodiscard]] static ReasoningMode off() { return ReasoningMode(Case::off, std::nullopt); }
    /// The provider's default.
    [[nodiscard]] static ReasoningMode auto_() { return ReasoningMode(Case::auto_, std::nullopt); }
    [[nodiscard]] static ReasoningMode effort(ReasoningEffort effort) {
        return ReasoningMode(Case::effort, std::move(effort));
    }

    /// A configuration text: absent or blank is `auto`, "off" in any case (trimmed) is `off`, anything else the
    /// trimmed text as an effort.
    explicit ReasoningMode(const std::optional<std::string>& configString);

    [[nodiscard]] Case kind() const { return case_; }
    /// The effort of `effort`; absent otherwise.
    [[nodiscard]] const std::optional<ReasoningEffort>& requestedEffort() const { return effort_; }
    /// Whether reasoning of earlier replies is sent back: every mode but `off`.
    [[nodiscard]] bool replaysHistory() const { return case_ != Case::off; }

    friend bool operator==(const ReasoningMode&, const ReasoningMode&) = default;

private:
    ReasoningMode(Case kind, std::optional<ReasoningEffort> effort) : case_(kind), effort_(std::move(effort)) {}

    Case case_;
    std::optional<ReasoningEffort> effort_;
};

} // namespace RuvoHarnessGateway

template <> struct std::hash<RuvoHarnessGateway::ReasoningMode> {
    std::size_t operator()(const RuvoHarnessGateway::ReasoningMode& mode) const noexcept {
        const std::size_t index = static_cast<std::size_t>(mode.kind());
        if (const auto& effort = mode.requestedEffort()) {
            return index * 31 + std::hash<std::string>{}(effort->rawValue);
        }
        return index;
    }
};
