#pragma once

#include <RuvoDesignKit/Feedback/QuickActionKind.hpp>
#include <RuvoDesignKit/Feedback/QuickActionViewModel.hpp>
#include <RuvoDesignKit/Feedback/QuickActionsVisibility.hpp>

#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoDesignKit {

class QuickActionView;

/// What a quick-action row is made of.
struct QuickActionsConfiguration {
    /// Left to right; a row holds each kind once, the first model of it.
    std::vector<std::shared_ptr<QuickActionViewModel>> quickActions;
    bool showOnHover = true;
    bool debounceHoverEvents = false;
    bool forceShow = false;
    /// Exactly `Qt::AlignTrailing` puts the row at the top trailing corner; every other value, top trailing
    /// included, at the top leading one.
    Qt::Alignment alignment = Qt::AlignTrailing;
    QuickActionsBackgroundStyle backgroundStyle = QuickActionsBackgroundStyle::empty;
    /// The last hook on the finished row: gets it and answers the widget to show (it may wrap it); none keeps it.
    std::function<QWidget*(QWidget* row)> customizeContainer;
};

/// A row of quick-action buttons laid over a host's top corner, 5 points outward and 5 up. Hover over the host (or
/// the row) reveals it by `QuickActionsVisibility`; the row is always there and fades between opacity 1 and 0
/// (the default animation). From the moment it starts to hide it takes no pointer events, and at opacity 0 it is
/// not shown at all, so a transparent row never swallows the host's clicks. It sits beside the host in the host's
/// parent (over the host itself when it has none) and follows the host's geometry.
class QuickActionsOverlay final : public QWidget {
public:
    QuickActionsOverlay(QWidget& host, QuickActionsConfiguration configuration,
                        std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    [[nodiscard]] const QuickActionsVisibility& visibility() const { return *visibility_; }
    /// The buttons, left to right, one per kind.
    [[nodiscard]] const std::vector<QuickActionView*>& buttons() const { return buttons_; }
    /// The row of buttons, inside the grouped container when there is one.
    [[nodiscard]] QWidget* row() const { return row_; }
    /// The opacity drawn now (mid-animation included).
    [[nodiscard]] double currentOpacity() const { return opacity_; }
    /// The pointer over the host or the row, as the host's and the row's enter and leave events told.
    void hoverChanged();
    /// Pins the row (fading it in) or lets hover decide again.
    void setForceShow(bool forceShow) { visibility_->setForceShow(forceShow); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    void applyVisibility(bool animated);
    void setDrawnOpacity(double opacity);

    QPointer<QWidget> host_;
    QuickActionsConfiguration configuration_;
    std::unique_ptr<QuickActionsVisibility> visibility_;
    std::vector<QuickActionView*> buttons_;
    QWidget* row_ = nullptr;
    double opacity_ = 0;
    bool hostHovered_ = false;
    bool rowHovered_ = false;
    Platform::Views::AnimationDriver driver_;
};

/// `View.attachQuickActions`: lays the row over `host`; the row belongs to the host's parent (or the host).
QuickActionsOverlay& attachQuickActions(QWidget& host, QuickActionsConfiguration configuration,
                                        std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
/// One glass close button running `action`, bare, revealed on hover, never forced, at the top trailing corner.
QuickActionsOverlay& attachCloseButton(QWidget& host, bool debounceHoverEvents, std::function<void()> action,
                                       std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

} // namespace RuvoDesignKit
