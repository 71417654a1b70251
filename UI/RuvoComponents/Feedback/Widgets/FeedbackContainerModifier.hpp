#pragma once

#include <RuvoComponents/Feedback/FeedbackViewModel.hpp>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoDesignKit {
class OverlayWindowViewModifier;
class QuickActionsOverlay;
} // namespace RuvoDesignKit

namespace RuvoComponents {

/// Like and dislike quick actions over a host on hover, at its top trailing corner in a grouped container, and
/// the feedback form in an overlay panel hanging from that container while `isFeedbackFormVisible` (the row stays
/// shown meanwhile). The panel's contents see the host's input-focus tracker. A child of the host, holding the
/// view model for the host's lifetime.
class FeedbackContainerModifier final : public QObject {
public:
    FeedbackContainerModifier(QWidget& host, std::shared_ptr<FeedbackViewModel> viewModel,
                              std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~FeedbackContainerModifier() override;

    [[nodiscard]] FeedbackViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] RuvoDesignKit::QuickActionsOverlay& quickActions() const { return *overlay_; }
    [[nodiscard]] RuvoDesignKit::OverlayWindowViewModifier* overlayWindow() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe();
    void visibilityChanged();
    /// Opens or closes the panel as the model says, once the row it hangs from is on screen.
    void updatePresenting();

    std::shared_ptr<FeedbackViewModel> viewModel_;
    QPointer<RuvoDesignKit::QuickActionsOverlay> overlay_;
    QPointer<RuvoDesignKit::OverlayWindowViewModifier> window_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    QPointer<QWidget> row_;
    /// What the panel's binding reads: the model's value, but true only once the row shows (the panel's presenter
    /// has to be on screen before it can present).
    bool presenting_ = false;
};

/// `View.feedbackContainer(negativeFeedbackSuggestions:onAction:)`: like and dislike, no close action.
FeedbackContainerModifier& feedbackContainer(QWidget& host, std::vector<std::string> negativeFeedbackSuggestions,
                                             FeedbackViewModel::ActionHandler onAction,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
/// `View.closableFeedbackContainer(negativeFeedbackSuggestions:onClose:onAction:)`: with a divider and the
/// grouped close button running `onClose`.
FeedbackContainerModifier&
closableFeedbackContainer(QWidget& host, std::vector<std::string> negativeFeedbackSuggestions,
                          std::function<void()> onClose, FeedbackViewModel::ActionHandler onAction,
                          std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

} // namespace RuvoComponents
