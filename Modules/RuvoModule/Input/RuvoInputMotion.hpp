#pragma once

#include <Platform/Views/Animation.hpp>

namespace RuvoModule {

/// The desktop's reduce-motion setting, carried into views that animate by themselves.
struct RuvoInputMotion {
    bool reduceMotion = false;

    /// The input's cross-fade: ease-out over 0.12 s.
    [[nodiscard]] static const Platform::Views::Animation& fade();
};

} // namespace RuvoModule
