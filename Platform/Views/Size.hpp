#pragma once

namespace Platform::Views {

/// An extent in points; either side may be negative until a rectangle is standardised.
struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

} // namespace Platform::Views
