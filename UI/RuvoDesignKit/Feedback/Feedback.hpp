#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// The values through which feedback controls talk to their owners.
namespace RuvoDesignKit::Feedback {

/// A ready-made reason the user can pick.
struct Suggestion {
    std::string title;
    /// Identity within one form.
    int id = 0;
    std::optional<std::string> accessibilityIdentifier;

    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

/// What the user submitted: typed text or a picked suggestion.
class Kind {
public:
    [[nodiscard]] static Kind text(std::string text) { return Kind(std::move(text)); }
    [[nodiscard]] static Kind suggestion(Suggestion suggestion) { return Kind(std::move(suggestion)); }

    /// The typed text; none for a suggestion.
    [[nodiscard]] const std::string* textValue() const { return std::get_if<std::string>(&value_); }
    /// The picked suggestion; none for text.
    [[nodiscard]] const Suggestion* suggestionValue() const { return std::get_if<Suggestion>(&value_); }

    friend bool operator==(const Kind&, const Kind&) = default;

private:
    explicit Kind(std::variant<std::string, Suggestion> value) : value_(std::move(value)) {}
    std::variant<std::string, Suggestion> value_;
};

/// The rating actions of an output card; equal exactly when the same case.
enum class Action { closeOutputCard, like, dislike };

/// What the feedback form reports.
class FeedbackFormAction {
public:
    /// The form closes; whether feedback had been submitted and whether the close button caused it.
    struct CloseFeedback {
        bool isFeedbackSubmitted = false;
        bool closeButtonTapped = false;
        friend bool operator==(const CloseFeedback&, const CloseFeedback&) = default;
    };
    struct Submit {
        Kind kind;
        friend bool operator==(const Submit&, const Submit&) = default;
    };
    struct OpenFeedback {
        friend bool operator==(const OpenFeedback&, const OpenFeedback&) = default;
    };

    [[nodiscard]] static FeedbackFormAction closeFeedback(bool isFeedbackSubmitted, bool closeButtonTapped) {
        return FeedbackFormAction(CloseFeedback{isFeedbackSubmitted, closeButtonTapped});
    }
    [[nodiscard]] static FeedbackFormAction submit(Kind kind) { return FeedbackFormAction(Submit{std::move(kind)}); }
    [[nodiscard]] static FeedbackFormAction openFeedback() { return FeedbackFormAction(OpenFeedback{}); }

    [[nodiscard]] const std::variant<CloseFeedback, Submit, OpenFeedback>& value() const { return value_; }

    friend bool operator==(const FeedbackFormAction&, const FeedbackFormAction&) = default;

private:
    explicit FeedbackFormAction(std::variant<CloseFeedback, Submit, OpenFeedback> value) : value_(std::move(value)) {}
    std::variant<CloseFeedback, Submit, OpenFeedback> value_;
};

/// The built-in lists of suggestion titles, each a fresh array from the kit's localized strings on every call.
struct Suggestions {
    /// Wrong app, irrelevant feature, technical issue.
    [[nodiscard]] static std::vector<std::string> vendorExtension();
    /// Task not fully completed, not what I expected, poor file quality.
    [[nodiscard]] static std::vector<std::string> outputCard();
    /// Hard to use, inaccurate, not what I expected.
    [[nodiscard]] static std::vector<std::string> builtInSkills();
    /// Too long, not factually correct, not helpful, harmful.
    [[nodiscard]] static std::vector<std::string> textReplyCard();
};

} // namespace RuvoDesignKit::Feedback

template <> struct std::hash<RuvoDesignKit::Feedback::Suggestion> {
    std::size_t operator()(const RuvoDesignKit::Feedback::Suggestion& suggestion) const noexcept;
};

template <> struct std::hash<RuvoDesignKit::Feedback::Kind> {
    std::size_t operator()(const RuvoDesignKit::Feedback::Kind& kind) const noexcept;
};

template <> struct std::hash<RuvoDesignKit::Feedback::FeedbackFormAction> {
    std::size_t operator()(const RuvoDesignKit::Feedback::FeedbackFormAction& action) const noexcept;
};
