#pragma once

#include <Platform/Views/Animation.hpp>

#include <functional>
#include <optional>

namespace Platform::Views {

/// Runs `body` on the main thread (waiting for it when called elsewhere) with `animation` as the current
/// transaction's animation, so that the widgets whose bound values it changes animate the change; none changes
/// them at once. `completion`, when given, runs on the main thread once the animations started in `body` are
/// logically complete, at the earliest in a later main-thread job.
void withAnimation(std::optional<Animation> animation, const std::function<void()>& body,
                   std::function<void()> completion = {});

} // namespace Platform::Views
