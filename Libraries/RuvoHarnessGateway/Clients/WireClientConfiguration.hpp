#pragma once

#include <RuvoHarnessGateway/Clients/PromptCachingMode.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>

#include <optional>

namespace RuvoHarnessGateway {

/// The switch and effort views that both wire-client configurations offer over their caching and reasoning modes.
template <typename Configuration> struct CachingAndReasoningViews {
    /// True unless caching is `disabled`.
    [[nodiscard]] bool enablePromptCaching() const { return self().promptCachingMode != PromptCachingMode::disabled; }
    /// True stores `inferFromModel` (also over `enabled`), false `disabled`.
    void setEnablePromptCaching(bool enabled) { self().promptCachingMode = promptCachingMode(enabled); }
    [[nodiscard]] std::optional<ReasoningEffort> reasoningEffort() const { return self().reasoning.requestedEffort(); }
    /// An effort stores `effort`; nothing turns `effort` into `auto` and keeps `off` and `auto`.
    void setReasoningEffort(std::optional<ReasoningEffort> effort) {
        if (effort) {
            self().reasoning = ReasoningMode::effort(std::move(*effort));
        } else if (self().reasoning.kind() == ReasoningMode::Case::effort) {
            self().reasoning = ReasoningMode::auto_();
        }
    }

private:
    Configuration& self() { return static_cast<Configuration&>(*this); }
    const Configuration& self() const { return static_cast<const Configuration&>(*this); }
};

} // namespace RuvoHarnessGateway
