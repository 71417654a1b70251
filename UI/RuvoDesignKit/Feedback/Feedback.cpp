#include <RuvoDesignKit/Feedback/Feedback.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <Platform/Foundation/HashCombine.hpp>

namespace RuvoDesignKit::Feedback {

namespace Strings = RuvoDesignKitStrings::Feedback::Suggestion;

std::vector<std::string> Suggestions::vendorExtension() {
    return {Strings::VendorWidget::wrongApp(), Strings::VendorWidget::irrelevantFeature(),
            Strings::VendorWidget::technicalIssue()};
}

std::vector<std::string> Suggestions::outputCard() {
    return {Strings::OutputCard::taskNotFullyCompleted(), Strings::OutputCard::notWhatIExpected(),
            Strings::OutputCard::poorFileQuality()};
}

std::vector<std::string> Suggestions::builtInSkills() {
    return {Strings::Builtin::hardToUse(), Strings::Builtin::inaccurate(), Strings::Builtin::notExpected()};
}

std::vector<std::string> Suggestions::textReplyCard() {
    return {Strings::TextReplyCard::tooLong(), Strings::TextReplyCard::notFactuallyCorrect(),
            Strings::TextReplyCard::notHelpful(), Strings::TextReplyCard::harmful()};
}

} // namespace RuvoDesignKit::Feedback

using Platform::Foundation::hashCombine;

std::size_t std::hash<RuvoDesignKit::Feedback::Suggestion>::operator()(
    const RuvoDesignKit::Feedback::Suggestion& suggestion) const noexcept {
    std::size_t seed = std::hash<std::string>{}(suggestion.title);
    seed = hashCombine(seed, std::hash<int>{}(suggestion.id));
    return hashCombine(seed, std::hash<std::optional<std::string>>{}(suggestion.accessibilityIdentifier));
}

std::size_t
std::hash<RuvoDesignKit::Feedback::Kind>::operator()(const RuvoDesignKit::Feedback::Kind& kind) const noexcept {
    if (const auto* text = kind.textValue()) {
        return hashCombine(0, std::hash<std::string>{}(*text));
    }
    return hashCombine(1, std::hash<RuvoDesignKit::Feedback::Suggestion>{}(*kind.suggestionValue()));
}

std::size_t std::hash<RuvoDesignKit::Feedback::FeedbackFormAction>::operator()(
    const RuvoDesignKit::Feedback::FeedbackFormAction& action) const noexcept {
    using Action = RuvoDesignKit::Feedback::FeedbackFormAction;
    const auto& value = action.value();
    std::size_t seed = value.index();
    if (const auto* close = std::get_if<Action::CloseFeedback>(&value)) {
        seed = hashCombine(seed, std::size_t(close->isFeedbackSubmitted) * 2 + std::size_t(close->closeButtonTapped));
    } else if (const auto* submit = std::get_if<Action::Submit>(&value)) {
        seed = hashCombine(seed, std::hash<RuvoDesignKit::Feedback::Kind>{}(submit->kind));
    }
    return seed;
}
