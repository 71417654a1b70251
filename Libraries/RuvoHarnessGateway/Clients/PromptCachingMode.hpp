#pragma once

namespace RuvoHarnessGateway {

/// Whether a request asks the provider to cache its stable front.
enum class PromptCachingMode {
    /// No cache markers, key or options.
    disabled,
    /// Each wire's encoder decides from the request's model.
    inferFromModel,
    /// Cache markers wherever the wire has them.
    enabled,
};

/// The mode of a plain on/off switch: on infers from the model, off disables.
[[nodiscard]] constexpr PromptCachingMode promptCachingMode(bool enabled) {
    return enabled ? PromptCachingMode::inferFromModel : PromptCachingMode::disabled;
}

} // namespace RuvoHarnessGateway
