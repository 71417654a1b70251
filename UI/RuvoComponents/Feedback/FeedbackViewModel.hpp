#pragma once

#include <RuvoComponents/Feedback/CombinedAction.hpp>
#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>

#include <RuvoDesignKit/Feedback/QuickActionViewModel.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {

/// A generic feedback control: like and dislike quick actions (with a divider and a grouped close button when
/// there is a close action) and a form of negative suggestions with a text row, shown while
/// `isFeedbackFormVisible`. Everything goes to `actionHandler` as `Feedback::CombinedAction`. Held in a
/// `std::shared_ptr`: the quick actions and the form's handler hold it weakly. Main thread only.
class FeedbackViewModel : public std::enable_shared_from_this<FeedbackViewModel> {
public:
    using ActionHandler = std::function<void(const Feedback::CombinedAction&)>;
    using QuickActions = std::vector<std::shared_ptr<RuvoDesignKit::QuickActionViewModel>>;

    /// Made through `make`, which wires the quick actions to the shared model.
    [[nodiscard]] static std::shared_ptr<FeedbackViewModel>
    make(std::vector<std::string> negativeFeedbackSuggestions, std::function<void()> onClose,
         ActionHandler actionHandler, std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    /// In display order.
    [[nodiscard]] const QuickActions& actions() const { return actions_; }
    /// The first action of kind `like`, if any.
    [[nodiscard]] std::shared_ptr<RuvoDesignKit::QuickActionViewModel> likeAction() const;
    /// The first action of kind `dislike`, if any.
    [[nodiscard]] std::shared_ptr<RuvoDesignKit::QuickActionViewModel> dislikeAction() const;
    [[nodiscard]] const std::vector<std::string>& negativeFeedbackSuggestions() const {
        return negativeFeedbackSuggestions_;
    }
    /// Made on the first read.
    [[nodiscard]] FeedbackFormViewModel& feedbackFormViewModel();
    [[nodiscard]] std::shared_ptr<FeedbackFormViewModel> sharedFeedbackFormViewModel();
    /// Whether the form's overlay window is open.
    [[nodiscard]] bool isFeedbackFormVisible() const { return isFeedbackFormVisible_.get(); }
    /// A false write, also of false again, closes the form (not by its close button).
    void setIsFeedbackFormVisible(bool visible);

    void likeTapped();
    void dislikeTapped();
    void handleFormAction(const Feedback::FeedbackFormAction& action);

private:
    FeedbackViewModel(std::vector<std::string> negativeFeedbackSuggestions, ActionHandler actionHandler,
                      std::shared_ptr<const Platform::Concurrency::Clock> clock);
    void report(const Feedback::CombinedAction& action);

    QuickActions actions_;
    ActionHandler actionHandler_;
    std::shared_ptr<FeedbackFormViewModel> form_;
    Platform::Concurrency::Observed<bool> isFeedbackFormVisible_{false};
    std::vector<std::string> negativeFeedbackSuggestions_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace RuvoComponents
