#pragma once

#include <Platform/ViewKit/FadeoutMap.hpp>

#include <QScrollArea>

class QGraphicsOpacityEffect;

namespace Platform::ViewKit {

/// A scroll view whose content fades out towards its edges, by a fade map from locations 0 (top) to 1 (bottom).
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

private:
    void applyMask();

    FadeoutMap fadeoutMap_;
    QGraphicsOpacityEffect* effect_;
};

} // namespace Platform::ViewKit
