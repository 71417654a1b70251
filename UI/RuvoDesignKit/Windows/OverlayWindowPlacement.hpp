#pragma once

#include <RuvoUIExtensions/Displays/DisplayList.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Views/Rect.hpp>

#include <optional>
#include <string>

namespace RuvoDesignKit {

/// Where an overlay panel goes relative to the view presenting it.
enum class OverlayWindowAnchor { topLeft, topRight, nearTopLeft, nearTopRight, bottomLeft, bottomRight, center };

/// The mark written on an overlay panel so other code can recognise it.
/// Coded as a one-key union: {"feedback": {}} or {"custom": {"_0": <string>}}.
class OverlayWindowIdentifier {
public:
    [[nodiscard]] static OverlayWindowIdentifier feedback() { return OverlayWindowIdentifier(std::nullopt); }
    [[nodiscard]] static OverlayWindowIdentifier custom(std::string name) {
        return OverlayWindowIdentifier(std::move(name));
    }

    [[nodiscard]] bool isFeedback() const { return !custom_; }
    /// The string of a `custom` identifier; none for `feedback`.
    [[nodiscard]] const std::optional<std::string>& customName() const { return custom_; }

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static OverlayWindowIdentifier decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const OverlayWindowIdentifier&, const OverlayWindowIdentifier&) = default;

private:
    explicit OverlayWindowIdentifier(std::optional<std::string> custom) : custom_(std::move(custom)) {}
    std::optional<std::string> custom_;
};

/// What the placement of an overlay panel needs. Coordinates are global screen coordinates: origin at the primary
/// screen's bottom-left corner, y upwards.
struct OverlayPlacementRequest {
    Platform::Views::Rect presenterFrame;
    Platform::Views::Rect visibleFrame;
    Platform::Views::Size contentSize;
    OverlayWindowAnchor anchor = OverlayWindowAnchor::bottomLeft;
    std::optional<OverlayWindowAnchor> secondaryAnchor;
    Platform::Views::Point offset;
    double minHeight = 0;
    std::optional<double> maxHeight;
};

struct OverlayPlacement {
    OverlayWindowAnchor anchor = OverlayWindowAnchor::bottomLeft;
    /// The panel's frame; its origin is the bottom-left corner.
    Platform::Views::Rect frame;

    friend bool operator==(const OverlayPlacement&, const OverlayPlacement&) = default;
};

/// The room an anchor leaves for the panel's height.
[[nodiscard]] double availableHeight(OverlayWindowAnchor anchor, const Platform::Views::Rect& presenterFrame,
                                     const Platform::Views::Rect& visibleFrame);

/// Places the panel next to the presenter: the secondary anchor only when the content does not fit and it leaves
/// strictly more room, the height fitted to the room but never below `minHeight`. The width and the horizontal
/// position are not limited.
[[nodiscard]] OverlayPlacement placeOverlayWindow(const OverlayPlacementRequest& request);

/// A placed panel frame (bottom-left global screen coordinates) as the window geometry Qt takes: whole points, the
/// origin at the primary display's top-left corner, y downwards.
[[nodiscard]] Platform::Views::Rect qtWindowFrame(const RuvoUIExtensions::DisplayList& displays,
                                                  const Platform::Views::Rect& placed);

/// Whether a presenter frame change repositions a shown panel at once: only an origin move of more than a point
/// from a non-empty frame to a non-empty frame; size changes wait for the debounced path.
[[nodiscard]] bool movesOverlayImmediately(const Platform::Views::Rect& oldFrame,
                                           const Platform::Views::Rect& newFrame);

/// True when either side of the rectangle is zero.
[[nodiscard]] constexpr bool isEmpty(const Platform::Views::Rect& rect) {
    return rect.width() == 0 || rect.height() == 0;
}

} // namespace RuvoDesignKit
