#pragma once

#include <RuvoUIExtensions/Displays/DisplayList.hpp>

#include <Platform/Views/Rect.hpp>

#include <QRect>

#include <cstdint>
#include <optional>

class QScreen;

namespace RuvoUIExtensions {

/// The displays Qt knows, primary first. Each screen gets a number from 1 in the order first seen, kept by its name
/// for the life of the process; the frame is its geometry, the visible frame its available geometry (the desktop's
/// panels standing for the Dock), both flipped from Qt's top-left coordinates with the primary screen's height.
/// Main thread only.
class QtDisplayList final : public DisplayList {
public:
    [[nodiscard]] std::vector<Display> displays() const override;
    [[nodiscard]] std::uint32_t mainDisplayID() const override;

    /// The display of `screen`; none for none.
    [[nodiscard]] static std::optional<Display> display(const QScreen* screen);
    /// The number of `screen`; 0 for none.
    [[nodiscard]] static std::uint32_t screenID(const QScreen* screen);
    /// A rectangle of Qt's global coordinates (top-left, y downwards) in global screen coordinates (bottom-left,
    /// y upwards); the height of reference is the primary screen's, 0 without one.
    [[nodiscard]] static Platform::Views::Rect screenRect(const QRect& global);
};

} // namespace RuvoUIExtensions
