#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Cards/HostCard.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace RuvoDomain {

/// The content of a system chat message: a failed or cancelled turn, or one of the two cards.
///
/// JSON: {"kind": <Kind>}, the key required.
class SystemMessageContent {
public:
    /// JSON: {"turnFailure":{"reason":…}}, {"cancelled":{}}, {"confirmationCard":{"_0":…}}, {"folderCard":{"_0":…}}.
    class Kind {
    public:
        enum class Case { turnFailure, cancelled, confirmationCard, folderCard };

        struct TurnFailure {
            TurnFailureReason reason;
            friend bool operator==(const TurnFailure&, const TurnFailure&) = default;
        };
        struct Cancelled {
            friend bool operator==(const Cancelled&, const Cancelled&) = default;
        };
        using Value = std::variant<TurnFailure, Cancelled, ConfirmationCard, FolderCard>;

        [[nodiscard]] static Kind turnFailure(TurnFailureReason reason) { return Kind(TurnFailure{std::move(reason)}); }
        [[nodiscard]] static Kind cancelled() { return Kind(Cancelled{}); }
        [[nodiscard]] static Kind confirmationCard(ConfirmationCard card) { return Kind(std::move(card)); }
        [[nodiscard]] static Kind folderCard(FolderCard card) { return Kind(std::move(card)); }

        [[nodiscard]] Case kind() const { return static_cast<Case>(value_.index()); }
        [[nodiscard]] const Value& value() const { return value_; }

        friend bool operator==(const Kind&, const Kind&) = default;
        void encode(Platform::Foundation::Encoder& encoder) const;
        static Kind decode(const Platform::Foundation::Decoder& decoder);

    private:
        explicit Kind(Value value) : value_(std::move(value)) {}

        Value value_;
    };

    explicit SystemMessageContent(Kind kind) : kind_(std::move(kind)) {}

    [[nodiscard]] const Kind& kind() const { return kind_; }

    /// One plain line: the failure's description, "Turn cancelled", "Clean Up <total size>?" or the folder card's
    /// title.
    [[nodiscard]] std::string text() const;
    /// The card this message shows, as a host card; nothing for a failed or cancelled turn.
    [[nodiscard]] std::optional<HostCard> hostCard() const;
    [[nodiscard]] std::optional<ConfirmationCard> confirmationCard() const;
    [[nodiscard]] std::optional<FolderCard> folderCard() const;

    friend bool operator==(const SystemMessageContent&, const SystemMessageContent&) = default;
    void encode(Platform::Foundation::Encoder& encoder) const;
    static SystemMessageContent decode(const Platform::Foundation::Decoder& decoder);

private:
    Kind kind_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::SystemMessageContent::Kind> {
    std::size_t operator()(const RuvoDomain::SystemMessageContent::Kind& kind) const;
};
template <> struct std::hash<RuvoDomain::SystemMessageContent> {
    std::size_t operator()(const RuvoDomain::SystemMessageContent& content) const {
        return std::hash<RuvoDomain::SystemMessageContent::Kind>{}(content.kind());
    }
};
