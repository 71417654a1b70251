#pragma once

#include <PulseSurvey/SurveyAnswers.hpp>
#include <PulseSurvey/SurveyDefinition.hpp>

#include <Platform/Publishers/ObservableObjectPublisher.hpp>
#include <Platform/Publishers/Published.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace PulseSurvey {

/// The state of one showing of the survey, on the main thread. An observable object: `objectWillChange` fires
/// before each write of a published property (the ratings, the text and the phase).
class SurveySessionModel {
public:
    enum class Phase { editing, success };

    /// The most characters (grapheme clusters) the free text keeps.
    static constexpr std::size_t maximumFeedbackLength = 1000;

    using PerformSubmit = std::function<void(const SurveyAnswers&)>;
    using OnRequestClose = std::function<void()>;

    SurveySessionModel(SurveyDefinition survey, PerformSubmit performSubmit, OnRequestClose onRequestClose);
    SurveySessionModel(const SurveySessionModel&) = delete;
    SurveySessionModel& operator=(const SurveySessionModel&) = delete;

    [[nodiscard]] const SurveyDefinition& survey() const { return survey_; }

    [[nodiscard]] std::optional<std::int64_t> easeOfUse() const { return easeOfUse_.get(); }
    void setEaseOfUse(std::optional<std::int64_t> rating);
    [[nodiscard]] std::optional<std::int64_t> featureFit() const { return featureFit_.get(); }
    void setFeatureFit(std::optional<std::int64_t> rating);

    [[nodiscard]] std::string openFeedback() const { return openFeedback_.get(); }
    /// Stores `text`; past 1000 characters it writes again with the first 1000, so observers hear two changes.
    void setOpenFeedback(std::string text);

    [[nodiscard]] Phase phase() const { return phase_.get(); }
    [[nodiscard]] bool hasRequestedClose() const { return hasRequestedClose_; }

    /// Editing with both ratings chosen; the text plays no part.
    [[nodiscard]] bool canSubmit() const;

    /// When `canSubmit`: moves to `success`, then hands the answers as they stand to `performSubmit`. Otherwise
    /// nothing.
    void submit();
    /// Calls `onRequestClose` the first time only; the call may drop this model.
    void requestClose();

    [[nodiscard]] const Platform::Publishers::ObservableObjectPublisher& objectWillChange() const {
        return objectWillChange_;
    }
    [[nodiscard]] Platform::Publishers::AnyPublisher<Phase, Platform::Publishers::Never> phasePublisher() const {
        return phase_.publisher();
    }
    [[nodiscard]] Platform::Publishers::AnyPublisher<std::string, Platform::Publishers::Never>
    openFeedbackPublisher() const {
        return openFeedback_.publisher();
    }

private:
    SurveyDefinition survey_;
    Platform::Publishers::ObservableObjectPublisher objectWillChange_;
    Platform::Publishers::Published<std::optional<std::int64_t>> easeOfUse_{std::nullopt};
    Platform::Publishers::Published<std::optional<std::int64_t>> featureFit_{std::nullopt};
    Platform::Publishers::Published<std::string> openFeedback_{std::string()};
    Platform::Publishers::Published<Phase> phase_{Phase::editing};
    PerformSubmit performSubmit_;
    OnRequestClose onRequestClose_;
    bool hasRequestedClose_ = false;
};

} // namespace PulseSurvey
