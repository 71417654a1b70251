#pragma once

#include <NoticeBoardUI/Common/Sources/Common/Widgets/NotificationCloseButtonView.hpp>
#include <NoticeBoardUI/Common/Sources/Header/NotificationsHeaderModel.hpp>
#include <NoticeBoardUI/Common/Sources/Header/Teaser/TeaserLayout.hpp>
#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationCardImageView.hpp>

#include <Platform/Publishers/Cancellable.hpp>
#include <Platform/ViewKit/Widgets/AwesomeButton.hpp>
#include <Platform/ViewKit/Widgets/BorderedMaterialView.hpp>
#include <Platform/ViewKit/Widgets/NiblessView.hpp>
#include <Platform/ViewKit/Widgets/TextLabel.hpp>
#include <Platform/Views/Size.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace NoticeBoardUI {

/// The card that grows out of the bell: hidden (a transparent 44-point square under the bell), collapsed (a one-line
/// pill with icon and title) or expanded (the full card with message and action button). It draws the state its
/// owner asks for, animates between states, and reports hover, taps, visibility and the window area it needs.
/// Qt clips every widget to its parent, so the teaser's own frame reaches beyond the card to the top and the left
/// by `overhang`, where the close button and its shadow hang; the card's trailing edge is the teaser's.
class NotificationsHeaderTeaserView : public Platform::ViewKit::NiblessView, public NotificationsHeaderTeaser {
    Q_OBJECT
public:
    using State = TeaserState;

    /// How far the teaser's frame reaches beyond the card on the left and at the top.
    static constexpr int overhangLeft = 8 + NotificationCloseButtonView::shadowOutset;
    static constexpr int overhangTop = 2 + NotificationCloseButtonView::shadowOutset;

    NotificationsHeaderTeaserView();
    ~NotificationsHeaderTeaserView() override;

    [[nodiscard]] State state() const override { return state_; }
    [[nodiscard]] bool isHoverLocked() const override { return isHoverLocked_; }
    [[nodiscard]] const std::optional<Notification>& currentNotification() const override {
        return currentNotification_;
    }
    [[nodiscard]] bool isPointerInside() const override;

    void setState(State state) override { setState(state, nullptr); }
    /// Moves to `state`: animated in a shown window, at once otherwise; `completion` runs at the end of the change
    /// (at once for the current state) unless a later change supersedes it.
    void setState(State state, std::function<void()> completion);
    void update(const std::optional<Notification>& notification,
                const std::shared_ptr<ImageLoader>& imageLoader) override;
    void configureIcon(const NotificationImageReference& image,
                       const std::shared_ptr<ImageLoader>& imageLoader) override;

    /// The window area `states` need with the current texts.
    [[nodiscard]] Platform::Views::Size windowFootprint(std::span<const State> states) const;
    [[nodiscard]] TeaserTextMeasures textMeasures() const;
    /// The metrics drawn now (between two states while a transition runs).
    [[nodiscard]] const TeaserLayoutMetrics& appliedMetrics() const { return applied_; }
    /// The card within the teaser's frame.
    [[nodiscard]] QRect cardFrame() const;
    /// The card and the close button's frame: where the pointer counts as over the teaser.
    [[nodiscard]] QRect hoverRect() const;

    std::function<void()> onMouseEntered;
    std::function<void()> onMouseExited;
    std::function<void()> onTransitionFinished;
    std::function<void(const Notification&)> onActionButtonTap;
    std::function<void(const Notification&)> onCloseButtonTap;
    std::function<void(const Notification&)> onShown;
    std::function<void(Platform::Views::Size)> onWindowFootprintChanged;

    [[nodiscard]] QWidget& embeddedButtonSlotView() const { return *embeddedButtonSlotView_; }
    /// The colour the card shows behind the slot as drawn now, its fade over `window` included; the slot itself
    /// left out, as its owner hides it.
    [[nodiscard]] QColor colorBehindSlot(const QColor& window) const;
    [[nodiscard]] NotificationCloseButtonView& closeButtonContainer() const { return *closeButtonContainer_; }
    [[nodiscard]] NotificationCardImageView& iconView() const { return *iconView_; }
    [[nodiscard]] Platform::ViewKit::TextLabel& titleLabel() const { return *titleLabel_; }
    [[nodiscard]] Platform::ViewKit::TextLabel& descriptionLabel() const;
    [[nodiscard]] Platform::ViewKit::AwesomeButton& actionButton() const { return *actionButton_; }
    /// The opacity of the teaser or of one of its faded parts as drawn now.
    [[nodiscard]] static double presentedOpacity(const QWidget& widget);
    [[nodiscard]] QWidget& footerView() const { return *footerView_; }
    /// Runs the transitions; tests step its animations.
    [[nodiscard]] Platform::Views::AnimationDriver& animationDriver() { return animations_; }

protected:
    void setupAppearance() override;
    void buildUI() override;
    void buildLayout() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GradientOverlayView;
    class DescriptionLabel;

    [[nodiscard]] bool isInWindow() const;
    void applyLayoutMetrics(const TeaserLayoutMetrics& metrics);
    void layoutChildren();
    void applyStateWithoutAnimation();
    void animateTransition(State from, State to, std::function<void()> completion);
    void finishTransition(const std::function<void()>& completion);
    void fadeOpacity(QWidget& widget, double target, double duration, double fadeOutFraction);
    void setOpacity(QWidget& widget, double opacity);
    void reportFootprint(std::span<const State> states);
    void configure(const Notification& notification, const std::shared_ptr<ImageLoader>& imageLoader);
    void configureActionButton(const Notification& notification);
    void observeModalStatus(const Notification& notification);
    /// Shows the notification `update` stored once the hide before it ended, and collapses.
    void completeSwap();
    void handleActionTap();
    void handleCloseButtonTap();
    void reportShownIfVisible();

    Platform::ViewKit::BorderedMaterialView* background_;
    GradientOverlayView* backgroundGradient_;
    Platform::ViewKit::NiblessView* contentClipView_;
    NotificationCardImageView* iconView_;
    QWidget* contentColumn_;
    Platform::ViewKit::NiblessView* titleClipView_;
    Platform::ViewKit::TextLabel* titleLabel_;
    QWidget* detailsView_;
    DescriptionLabel* descriptionLabel_;
    QWidget* footerView_;
    Platform::ViewKit::AwesomeButton* actionButton_;
    QWidget* embeddedButtonSlotView_;
    NotificationCloseButtonView* closeButtonContainer_;

    State state_ = State::expanded;
    std::optional<Notification> currentNotification_;
    struct PendingSwap {
        Notification notification;
        std::shared_ptr<ImageLoader> imageLoader;
    };
    /// The notification `update` moves to, while the teaser still hides the one it shows.
    std::optional<PendingSwap> pendingSwap_;
    Platform::Publishers::AnyCancellable modalStatusSubscription_;
    std::shared_ptr<ImageLoader> imageLoader_;
    bool isHoverLocked_ = false;
    TeaserTransitionAnimator teaserAnimator_;
    TeaserLayoutMetrics applied_;
    Platform::Views::AnimationDriver animations_;
    QPointer<QWindow> observedWindow_;
    bool pointerWasInside_ = false;
};

} // namespace NoticeBoardUI
