#pragma once

#include <Platform/Views/Size.hpp>

#include <functional>

namespace RuvoUIExtensions {

/// The measured size a size reader publishes for its view.
struct SizePreferenceKey {
    using Value = Platform::Views::Size;

    /// The value before any view publishes one. Main thread only.
    static inline Value defaultValue{};

    /// The last writer wins: sizes are never combined.
    static void reduce(Value& value, const std::function<Value()>& nextValue) { value = nextValue(); }
};

} // namespace RuvoUIExtensions
