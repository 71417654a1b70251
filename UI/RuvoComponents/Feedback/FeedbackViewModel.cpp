#include <RuvoComponents/Feedback/FeedbackViewModel.hpp>

#include <utility>

namespace RuvoComponents {

using RuvoDesignKit::QuickActionKind;
using RuvoDesignKit::QuickActionViewModel;

std::shared_ptr<FeedbackViewModel> FeedbackViewModel::make(std::vector<std::string> negativeFeedbackSuggestions,
                                                           std::function<void()> onClose, ActionHandler actionHandler,
                                                           std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    std::shared_ptr<FeedbackViewModel> model(
        new FeedbackViewModel(std::move(negativeFeedbackSuggestions), std::move(actionHandler), std::move(clock)));
    const std::weak_ptr<FeedbackViewModel> weak = model;
    model->actions_.push_back(std::make_shared<QuickActionViewModel>(QuickActionKind::like, false, [weak] {
        if (auto self = weak.lock()) {
            self->likeTapped();
        }
    }));
    model->actions_.push_back(std::make_shared<QuickActionViewModel>(QuickActionKind::dislike, false, [weak] {
        if (auto self = weak.lock()) {
            self->dislikeTapped();
        }
    }));
    if (onClose) {
        model->actions_.push_back(std::make_shared<QuickActionViewModel>(QuickActionKind::divider, false, [] {}));
        model->actions_.push_back(
            std::make_shared<QuickActionViewModel>(QuickActionKind::groupedCloseButton, false, std::move(onClose)));
    }
    return model;
}

FeedbackViewModel::FeedbackViewModel(std::vector<std::string> negativeFeedbackSuggestions, ActionHandler actionHandler,
                                     std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : actionHandler_(std::move(actionHandler)), negativeFeedbackSuggestions_(std::move(negativeFeedbackSuggestions)),
      clock_(std::move(clock)) {}

namespace {

std::shared_ptr<QuickActionViewModel> firstOfKind(const FeedbackViewModel::QuickActions& actions,
                                                  QuickActionKind kind) {
    for (const auto& action : actions) {
        if (action && action->kind() == kind) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<QuickActionViewModel> FeedbackViewModel::likeAction() const {
    return firstOfKind(actions_, QuickActionKind::like);
}

std::shared_ptr<QuickActionViewModel> FeedbackViewModel::dislikeAction() const {
    return firstOfKind(actions_, QuickActionKind::dislike);
}

std::shared_ptr<FeedbackFormViewModel> FeedbackViewModel::sharedFeedbackFormViewModel() {
    if (!form_) {
        form_ = std::make_shared<FeedbackFormViewModel>(
            negativeFeedbackSuggestions_,
            [weak = weak_from_this()](const Feedback::FeedbackFormAction& action) {
                if (auto self = weak.lock()) {
                    self->handleFormAction(action);
                }
            },
            clock_);
    }
    return form_;
}

FeedbackFormViewModel& FeedbackViewModel::feedbackFormViewModel() {
    return *sharedFeedbackFormViewModel();
}

void FeedbackViewModel::setIsFeedbackFormVisible(bool visible) {
    if (isFeedbackFormVisible_.get() != visible) {
        isFeedbackFormVisible_.set(visible);
    }
    if (!visible) {
        feedbackFormViewModel().close(false);
    }
}

void FeedbackViewModel::report(const Feedback::CombinedAction& action) {
    if (actionHandler_) {
        actionHandler_(action);
    }
}

void FeedbackViewModel::likeTapped() {
    const auto like = likeAction();
    const auto dislike = dislikeAction();
    if (like && like->isSelected()) {
        like->deselect();
        if (dislike) {
            dislike->deselect();
        }
        return;
    }
    if (like) {
        like->select();
    }
    if (dislike) {
        dislike->deselect();
    }
    feedbackFormViewModel().close(false);
    report(Feedback::CombinedAction::like());
}

void FeedbackViewModel::dislikeTapped() {
    const auto like = likeAction();
    const auto dislike = dislikeAction();
    if (dislike && dislike->isSelected()) {
        dislike->deselect();
        feedbackFormViewModel().close(false);
        return;
    }
    if (dislike) {
        dislike->select();
    }
    if (like) {
        like->deselect();
    }
    feedbackFormViewModel().show();
    report(Feedback::CombinedAction::dislike());
}

void FeedbackViewModel::handleFormAction(const Feedback::FeedbackFormAction& action) {
    report(Feedback::CombinedAction::from(action));
    if (std::holds_alternative<Feedback::FeedbackFormAction::CloseFeedback>(action.value())) {
        if (isFeedbackFormVisible_.get()) {
            setIsFeedbackFormVisible(false);
        }
    } else if (std::holds_alternative<Feedback::FeedbackFormAction::OpenFeedback>(action.value())) {
        if (!isFeedbackFormVisible_.get()) {
            setIsFeedbackFormVisible(true);
        }
    }
}

} // namespace RuvoComponents
