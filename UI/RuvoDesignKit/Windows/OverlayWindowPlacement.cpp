#include <RuvoDesignKit/Windows/OverlayWindowPlacement.hpp>

#include <Platform/Foundation/UnionCoding.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

using namespace Platform::Foundation;
using Platform::Views::Rect;

void OverlayWindowIdentifier::encode(Encoder& encoder) const {
    if (custom_) {
        encodeUnionCase(encoder, "custom", *custom_);
    } else {
        (void)encodeUnionCase(encoder, "feedback");
    }
}

OverlayWindowIdentifier OverlayWindowIdentifier::decode(const Decoder& decoder) {
    const auto unionCase = decodeUnionCase(decoder, {"feedback", "custom"}, "OverlayWindowIdentifier");
    if (unionCase.index == 1) {
        return custom(unionCase.payload.decode<std::string>("_0"));
    }
    return feedback();
}

namespace {

constexpr double lineGap = 10;

} // namespace

double availableHeight(OverlayWindowAnchor anchor, const Rect& presenterFrame, const Rect& visibleFrame) {
    switch (anchor) {
    case OverlayWindowAnchor::topLeft:
    case OverlayWindowAnchor::topRight:
    case OverlayWindowAnchor::nearTopLeft:
    case OverlayWindowAnchor::nearTopRight:
        return visibleFrame.maxY() - (presenterFrame.maxY() - lineGap);
    case OverlayWindowAnchor::bottomLeft:
    case OverlayWindowAnchor::bottomRight:
        return std::abs(visibleFrame.minY() - (presenterFrame.minY() - lineGap));
    case OverlayWindowAnchor::center:
        return 0.8 * visibleFrame.height();
    }
    return 0;
}

OverlayPlacement placeOverlayWindow(const OverlayPlacementRequest& request) {
    const Rect& presenter = request.presenterFrame;
    const double width = request.contentSize.width;
    double height = request.contentSize.height;
    if (request.maxHeight && height > *request.maxHeight) {
        height = *request.maxHeight;
    }
    auto anchor = request.anchor;
    double available = availableHeight(anchor, presenter, request.visibleFrame);
    if (height > available && request.secondaryAnchor) {
        const double secondary = availableHeight(*request.secondaryAnchor, presenter, request.visibleFrame);
        if (secondary > available) {
            anchor = *request.secondaryAnchor;
            available = secondary;
        }
    }
    const double panelHeight = std::max(request.minHeight, std::min(available, height));

    double x = presenter.minX();
    double y = 0;
    switch (anchor) {
    case OverlayWindowAnchor::topLeft:
    case OverlayWindowAnchor::topRight:
        y = presenter.maxY();
        break;
    case OverlayWindowAnchor::nearTopLeft:
    case OverlayWindowAnchor::nearTopRight:
        y = presenter.maxY() - panelHeight;
        break;
    case OverlayWindowAnchor::bottomLeft:
    case OverlayWindowAnchor::bottomRight:
        y = presenter.minY() - lineGap - panelHeight;
        break;
    case OverlayWindowAnchor::center:
        y = presenter.minY() - panelHeight / 2;
        break;
    }
    if (anchor == OverlayWindowAnchor::topRight || anchor == OverlayWindowAnchor::nearTopRight ||
        anchor == OverlayWindowAnchor::bottomRight) {
        x = presenter.maxX();
    }
    return {anchor, Rect(x + request.offset.x, y + request.offset.y, width, panelHeight)};
}

Rect qtWindowFrame(const RuvoUIExtensions::DisplayList& displays, const Rect& placed) {
    const Rect whole{std::round(placed.minX()), std::round(placed.minY()), std::round(placed.width()),
                     std::round(placed.height())};
    // The flip between bottom-left and top-left coordinates is its own inverse.
    return RuvoUIExtensions::cocoaRect(displays, whole);
}

bool movesOverlayImmediately(const Rect& oldFrame, const Rect& newFrame) {
    if (isEmpty(oldFrame) || isEmpty(newFrame)) {
        return false;
    }
    return std::abs(oldFrame.origin.x - newFrame.origin.x) > 1 || std::abs(oldFrame.origin.y - newFrame.origin.y) > 1;
}

} // namespace RuvoDesignKit
