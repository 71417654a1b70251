#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <variant>

namespace RuvoDomain {

class SystemMessageContent;

/// A card that a host tool puts into the chat. It is shown as a system message whose identifier is the card's own
/// UUID and whose content holds the card.
///
/// JSON: {"confirmation":{"_0":card}} or {"folderCard":{"_0":card}}.
class HostCard {
public:
    enum class Case { confirmation, folderCard };

    [[nodiscard]] static HostCard confirmation(ConfirmationCard card) { return HostCard(std::move(card)); }
    [[nodiscard]] static HostCard folderCard(FolderCard card) { return HostCard(std::move(card)); }

    [[nodiscard]] Case kind() const { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const std::variant<ConfirmationCard, FolderCard>& value() const { return value_; }

    /// The card's UUID as the identifier of the message that shows it.
    [[nodiscard]] Phantom<AnyChatMessage, UUID> messageID() const;
    /// The system message content that shows the card (include SystemMessageContent.hpp to call it).
    [[nodiscard]] SystemMessageContent messageContent() const;

    friend bool operator==(const HostCard&, const HostCard&) = default;
    void encode(Platform::Foundation::Encoder& encoder) const;
    static HostCard decode(const Platform::Foundation::Decoder& decoder);

private:
    explicit HostCard(std::variant<ConfirmationCard, FolderCard> value) : value_(std::move(value)) {}

    std::variant<ConfirmationCard, FolderCard> value_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::HostCard> { std::size_t operator()(const RuvoDomain::HostCard& card) const; };
