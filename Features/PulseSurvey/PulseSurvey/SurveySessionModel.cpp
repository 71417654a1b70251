#include <PulseSurvey/SurveySessionModel.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace PulseSurvey {

SurveySessionModel::SurveySessionModel(SurveyDefinition survey, PerformSubmit performSubmit,
                                       OnRequestClose onRequestClose)
    : survey_(std::move(survey)), performSubmit_(std::move(performSubmit)), onRequestClose_(std::move(onRequestClose)) {
}

void SurveySessionModel::setEaseOfUse(std::optional<std::int64_t> rating) {
    objectWillChange_.send();
    easeOfUse_.set(rating);
}

void SurveySessionModel::setFeatureFit(std::optional<std::int64_t> rating) {
    objectWillChange_.send();
    featureFit_.set(rating);
}

void SurveySessionModel::setOpenFeedback(std::string text) {
    objectWillChange_.send();
    openFeedback_.set(text);
    if (Platform::Foundation::Unicode::graphemeCount(text) > maximumFeedbackLength) {
        setOpenFeedback(std::string(Platform::Foundation::Unicode::graphemePrefix(text, maximumFeedbackLength)));
    }
}

bool SurveySessionModel::canSubmit() const {
    return phase() == Phase::editing && easeOfUse() && featureFit();
}

void SurveySessionModel::submit() {
    if (!canSubmit()) {
        return;
    }
    const SurveyAnswers answers{*easeOfUse(), *featureFit(), openFeedback()};
    objectWillChange_.send();
    phase_.set(Phase::success);
    // The host may drop this model from inside the call (it takes the survey down once told it was submitted).
    if (const auto performSubmit = performSubmit_) {
        performSubmit(answers);
    }
}

void SurveySessionModel::requestClose() {
    if (hasRequestedClose_) {
        return;
    }
    hasRequestedClose_ = true;
    // The host removes the card, and with it this model, from inside the call.
    if (const auto onRequestClose = onRequestClose_) {
        onRequestClose();
    }
}

} // namespace PulseSurvey
