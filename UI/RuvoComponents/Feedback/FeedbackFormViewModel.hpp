#pragma once

#include <RuvoComponents/Feedback/CombinedAction.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {

/// The feedback form: a title, suggestion chips and an optional text row. A chip or a sent text turns it into the
/// thank-you line, which hides the form 3 s later on the clock given at creation. Everything it learns goes to
/// `actionHandler`. The observed fields notify only real changes; their observers run on every write, also of the
/// value already there. Held in a `std::shared_ptr`: the automatic close holds it weakly. Main thread only.
class FeedbackFormViewModel : public std::enable_shared_from_this<FeedbackFormViewModel> {
public:
    using ActionHandler = std::function<void(const Feedback::FeedbackFormAction&)>;
    /// How long the thank-you line stays.
    static constexpr Platform::Concurrency::Duration completionDelay =
        Platform::Concurrency::Duration::seconds(std::int64_t{3});

    /// `clock`: the continuous clock when none.
    FeedbackFormViewModel(std::vector<Feedback::Suggestion> suggestions, bool showsTextInput,
                          ActionHandler actionHandler,
                          std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    /// One chip per text, ids from 0, no accessibility identifiers, with the text row.
    FeedbackFormViewModel(const std::vector<std::string>& negativeFeedbackSuggestions, ActionHandler actionHandler,
                          std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    /// Cancels every automatic close still sleeping.
    ~FeedbackFormViewModel();
    FeedbackFormViewModel(const FeedbackFormViewModel&) = delete;
    FeedbackFormViewModel& operator=(const FeedbackFormViewModel&) = delete;

    [[nodiscard]] const std::vector<Feedback::Suggestion>& suggestions() const { return suggestions_; }
    [[nodiscard]] bool showsTextInput() const { return showsTextInput_; }
    [[nodiscard]] std::string formTitle() const { return formTitle_.get(); }
    [[nodiscard]] bool isFeedbackSubmitted() const { return isFeedbackSubmitted_.get(); }
    [[nodiscard]] std::string feedbackText() const { return feedbackText_.get(); }
    /// The text input's side of the two-way binding.
    void setFeedbackText(std::string text);
    /// Whether the owner draws the form.
    [[nodiscard]] bool isShown() const { return isShown_.get(); }
    /// The pending automatic close, if any.
    [[nodiscard]] const std::optional<Platform::Concurrency::Task<void>>& timerTask() const { return timerTask_; }
    /// Whether the last close came from the close button.
    [[nodiscard]] bool closeButtonTapped() const { return closeButtonTapped_; }

    /// Resets text and title and shows the form; `openFeedback` also when already shown.
    void show();
    /// Hides a shown form (reporting the close) and drops a pending automatic close in every case.
    void close(bool closeButtonTapped);
    /// Reports the chip and enters the thank-you state.
    void submitSuggestion(const Feedback::Suggestion& suggestion);
    /// Reports the typed text as it is and enters the thank-you state.
    void submitText();
    /// The thank-you title (in a spring), then the automatic close; an earlier pending close is left running.
    void completeSubmission();
    void showCompletion();

private:
    void setFormTitle(std::string title);
    void setIsFeedbackSubmitted(bool submitted);
    void setIsShown(bool shown);
    void cancelTimer();

    std::vector<Feedback::Suggestion> suggestions_;
    bool showsTextInput_;
    Platform::Concurrency::Observed<std::string> formTitle_;
    Platform::Concurrency::Observed<bool> isFeedbackSubmitted_{false};
    Platform::Concurrency::Observed<std::string> feedbackText_;
    Platform::Concurrency::Observed<bool> isShown_{false};
    std::optional<Platform::Concurrency::Task<void>> timerTask_;
    /// Every automatic close not yet ended, also those no longer in `timerTask_`.
    std::vector<Platform::Concurrency::Task<void>> startedTimers_;
    bool closeButtonTapped_ = false;
    ActionHandler actionHandler_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
};

} // namespace RuvoComponents
