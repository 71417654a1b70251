/*
 * Describes a still picture of two quick-action rows: a name, a size and a closure that builds the
 * page when called. Each row is laid over a card from `host` and forced visible, so no pointer is
 * needed, and both share one clock that stands still.
 */
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsScreenshot.hpp>

#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace RuvoDesignKit {

namespace {

using Backdrop = Platform::Views::ScreenshotPage;

/// A card-like host for a row.
QWidget* host(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(16, 14, 16, 14);
    auto* frame = new SurfaceFrame(label);
    frame->setBackgroundStyle(BackgroundMaterialType::card, 16, std::nullopt, false, false);
    // Two such cards fill the 440 by 280 of the entry: 40 + 360 + 40 across, and 30 + 90 + 40 + 90
    // + 30 down.
    frame->setFixedSize(360, 90);
    return frame;
}

} // namespace

Platform::Views::ScreenshotEntry quickActionsScreenshot() {
    return {"quick-actions", QSize(440, 280), [] {
                auto root = std::make_unique<Backdrop>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(40, 30, 40, 30);
                layout->setSpacing(40);
                // The clock never moves: nothing here waits for hover.
                auto clock = std::make_shared<Platform::Concurrency::ManualClock>();

                auto* bare = host("A bare row: the single glass close button at the top trailing corner.");
                // The layout gives the card its parent, which must happen before the row is
                // attached: the row then becomes the card's sibling and can stand out of its
                // corner unclipped.
                layout->addWidget(bare);
                QuickActionsConfiguration close;
                close.quickActions = {
                    std::make_shared<QuickActionViewModel>(QuickActionKind::singleCloseButton, false, [] {})};
                close.forceShow = true;
                attachQuickActions(*bare, close, clock);

                auto* grouped = host("A grouped row with like selected, dislike, a divider and close.");
                layout->addWidget(grouped);
                QuickActionsConfiguration rating;
                // Four different kinds, because a row drops a second model of the same kind. Only
                // like starts selected, so the picture has a selected and an unselected rating
                // button side by side.
                rating.quickActions = {
                    std::make_shared<QuickActionViewModel>(QuickActionKind::like, true, [] {}),
                    std::make_shared<QuickActionViewModel>(QuickActionKind::dislike, false, [] {}),
                    std::make_shared<QuickActionViewModel>(QuickActionKind::divider, false, [] {}),
                    std::make_shared<QuickActionViewModel>(QuickActionKind::groupedCloseButton, false, [] {})};
                rating.backgroundStyle = QuickActionsBackgroundStyle::groupedContainer;
                rating.forceShow = true;
                attachQuickActions(*grouped, rating, clock);
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
