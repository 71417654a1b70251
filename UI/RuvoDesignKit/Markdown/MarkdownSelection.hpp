#pragma once

#include <Platform/Views/Rect.hpp>

#include <string>

namespace RuvoDesignKit {

/// Text the user selected in a rendered markdown view, told to the markdown views' selection callbacks.
struct MarkdownSelection {
    /// Several selected ranges joined by line feeds.
    std::string text;
    /// The selection's bounds in screen coordinates.
    Platform::Views::Rect screenRect;

    /// Exact: rectangles a fraction of a point apart differ.
    friend bool operator==(const MarkdownSelection&, const MarkdownSelection&) = default;
};

} // namespace RuvoDesignKit
