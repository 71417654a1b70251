#pragma once

#include <Platform/ViewKit/FadeoutMap.hpp>

#include <QScrollArea>

class QGraphicsOpacityEffect;

namespace Platform::ViewKit {

/// A scroll view whose content fades out towards its edges, by a fade map from locations 0 (top) to 1 (bottom).
/// Where the content fades, the ground beneath the view shows; the toolkit paints no ground under a widget it takes
/// for opaque, so the content's own fill is off, and its parts should not fill their background either.
class FadingScrollView : public QScrollArea {
    Q_OBJECT
public:
    using AlphaColor = ViewKit::AlphaColor;

    explicit FadingScrollView(FadeoutMap fadeoutMap);

    [[nodiscard]] const FadeoutMap& fadeoutMap() const { return fadeoutMap_; }
    /// Replaces the map and redraws.
    void updateFadeoutMap(FadeoutMap fadeoutMap);
    /// The content's opacity at each stop of the mask now in use.
    [[nodiscard]] std::vector<FadeStop> maskStops() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMask();

    FadeoutMap fadeoutMap_;
    QGraphicsOpacityEffect* effect_;
};

} // namespace Platform::ViewKit
