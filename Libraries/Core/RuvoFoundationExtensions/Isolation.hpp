#pragma once

namespace RuvoFoundationExtensions {

/// The actor a caller runs on, as operations that accept one take it. With threads the waiting already happens on
/// the caller's own thread, so these operations accept it for the shape of the call and do not use it.
struct Isolation {
    const void* actor = nullptr;

    [[nodiscard]] static constexpr Isolation none() { return {}; }
};

} // namespace RuvoFoundationExtensions
