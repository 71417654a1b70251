#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <utility>
#include <vector>

namespace RuvoComponents {

using Platform::Concurrency::MainActor;
namespace Strings = RuvoDesignKit::RuvoDesignKitStrings::Feedback;

namespace {

std::vector<Feedback::Suggestion> suggestionsFrom(const std::vector<std::string>& titles) {
    std::vector<Feedback::Suggestion> suggestions;
    suggestions.reserve(titles.size());
    for (std::size_t index = 0; index < titles.size(); ++index) {
        suggestions.push_back({titles[index], int(index), std::nullopt});
    }
    return suggestions;
}

} // namespace

FeedbackFormViewModel::FeedbackFormViewModel(std::vector<Feedback::Suggestion> suggestions, bool showsTextInput,
                                             ActionHandler actionHandler,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : suggestions_(std::move(suggestions)), showsTextInput_(showsTextInput), formTitle_(Strings::Input::title()),
      actionHandler_(std::move(actionHandler)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()) {}

FeedbackFormViewModel::FeedbackFormViewModel(const std::vector<std::string>& negativeFeedbackSuggestions,
                                             ActionHandler actionHandler,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : FeedbackFormViewModel(suggestionsFrom(negativeFeedbackSuggestions), true, std::move(actionHandler),
                            std::move(clock)) {}

FeedbackFormViewModel::~FeedbackFormViewModel() {
    // Nothing would be sent anyway (the tasks hold the model weakly); this only ends their sleeps early.
    for (const auto& timer : startedTimers_) {
        timer.cancel();
    }
}

void FeedbackFormViewModel::setFeedbackText(std::string text) {
    if (feedbackText_.get() != text) {
        feedbackText_.set(std::move(text));
    }
}

void FeedbackFormViewModel::setFormTitle(std::string title) {
    if (formTitle_.get() != title) {
        formTitle_.set(std::move(title));
    }
}

void FeedbackFormViewModel::setIsFeedbackSubmitted(bool submitted) {
    if (isFeedbackSubmitted_.get() != submitted) {
        isFeedbackSubmitted_.set(submitted);
    }
    if (!submitted) {
        cancelTimer();
    }
}

void FeedbackFormViewModel::setIsShown(bool shown) {
    if (isShown_.get() != shown) {
        isShown_.set(shown);
    }
    if (!actionHandler_) {
        return;
    }
    if (shown) {
        actionHandler_(Feedback::FeedbackFormAction::openFeedback());
    } else {
        actionHandler_(Feedback::FeedbackFormAction::closeFeedback(isFeedbackSubmitted_.get(), closeButtonTapped_));
    }
}

void FeedbackFormViewModel::cancelTimer() {
    if (timerTask_) {
        timerTask_->cancel();
        timerTask_.reset();
    }
}

void FeedbackFormViewModel::show() {
    closeButtonTapped_ = false;
    setFeedbackText("");
    setFormTitle(Strings::Input::title());
    setIsFeedbackSubmitted(false);
    setIsShown(true);
}

void FeedbackFormViewModel::close(bool closeButtonTapped) {
    if (isShown_.get()) {
        closeButtonTapped_ = closeButtonTapped;
        setIsShown(false);
    }
    cancelTimer();
}

void FeedbackFormViewModel::submitSuggestion(const Feedback::Suggestion& suggestion) {
    if (actionHandler_) {
        actionHandler_(Feedback::FeedbackFormAction::submit(Feedback::Kind::suggestion(suggestion)));
    }
    completeSubmission();
}

void FeedbackFormViewModel::submitText() {
    if (actionHandler_) {
        actionHandler_(Feedback::FeedbackFormAction::submit(Feedback::Kind::text(feedbackText_.get())));
    }
    completeSubmission();
}

void FeedbackFormViewModel::completeSubmission() {
    Platform::Views::withAnimation(Platform::Views::Animation::spring(0.5, 1.0, 0), [this] { showCompletion(); });
    // The new task replaces the stored handle; a task stored before runs on.
    timerTask_.emplace([weak = weak_from_this(), clock = clock_] {
        try {
            clock->sleepFor(completionDelay);
        } catch (const Platform::Concurrency::CancellationError&) {
            return;
        }
        const std::stop_token cancelled = Platform::Concurrency::TaskContext::current().cancellationToken();
        if (cancelled.stop_requested()) {
            return;
        }
        MainActor::run([weak, cancelled] {
            // A cancellation on the main thread may have come after the sleep ended.
            if (cancelled.stop_requested()) {
                return;
            }
            if (auto self = weak.lock()) {
                self->setIsShown(false);
                self->timerTask_.reset();
            }
        });
    });
    std::erase_if(startedTimers_, [](const auto& timer) { return timer.isFinished(); });
    startedTimers_.push_back(*timerTask_);
}

void FeedbackFormViewModel::showCompletion() {
    setFormTitle(Strings::Complete::message());
    setIsFeedbackSubmitted(true);
}

} // namespace RuvoComponents
