#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <optional>
#include <variant>

namespace RuvoComponents::Feedback {

/// Where feedback was given: a card or widget of one turn of a chat, or the app recommendation card.
class Source {
public:
    using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;
    using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>;

    struct Turn {
        ChatID chatID;
        TurnID turnID;
        friend bool operator==(const Turn&, const Turn&) = default;
    };
    struct VendorWidget : Turn {};
    struct BuiltInSKill : Turn {};
    struct OutputCard : Turn {};
    struct TextReplyCard : Turn {};
    struct AppRecommendationCard {
        friend bool operator==(AppRecommendationCard, AppRecommendationCard) = default;
    };
    using Value = std::variant<VendorWidget, BuiltInSKill, OutputCard, TextReplyCard, AppRecommendationCard>;

    [[nodiscard]] static Source vendorWidget(ChatID chatID, TurnID turnID) {
        return Source(VendorWidget{{std::move(chatID), std::move(turnID)}});
    }
    [[nodiscard]] static Source builtInSKill(ChatID chatID, TurnID turnID) {
        return Source(BuiltInSKill{{std::move(chatID), std::move(turnID)}});
    }
    [[nodiscard]] static Source outputCard(ChatID chatID, TurnID turnID) {
        return Source(OutputCard{{std::move(chatID), std::move(turnID)}});
    }
    [[nodiscard]] static Source textReplyCard(ChatID chatID, TurnID turnID) {
        return Source(TextReplyCard{{std::move(chatID), std::move(turnID)}});
    }
    [[nodiscard]] static Source appRecommendationCard() { return Source(AppRecommendationCard{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The chat of the turn; none for the app recommendation card.
    [[nodiscard]] std::optional<ChatID> chatID() const;
    /// The turn; none for the app recommendation card.
    [[nodiscard]] std::optional<TurnID> turnID() const;

    friend bool operator==(const Source&, const Source&) = default;

private:
    explicit Source(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace RuvoComponents::Feedback
