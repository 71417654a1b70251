/*
 * Carries a card variant over to a message identifier, to system message content and to JSON and
 * back. The branches test for ConfirmationCard and take FolderCard otherwise, so a third
 * alternative would make their std::get throw std::bad_variant_access. The hash reads the same
 * variant through value().
 */
#include <RuvoDomain/Cards/HostCard.hpp>

#include <RuvoDomain/Chat/SystemMessageContent.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

Phantom<AnyChatMessage, UUID> HostCard::messageID() const {
    return std::visit([](const auto& card) { return Phantom<AnyChatMessage, UUID>(card.identifier().value()); },
                      value_);
}

SystemMessageContent HostCard::messageContent() const {
    if (const auto* card = std::get_if<ConfirmationCard>(&value_)) {
        return SystemMessageContent(SystemMessageContent::Kind::confirmationCard(*card));
    }
    return SystemMessageContent(SystemMessageContent::Kind::folderCard(std::get<FolderCard>(value_)));
}

void HostCard::encode(Foundation::Encoder& encoder) const {
    if (const auto* card = std::get_if<ConfirmationCard>(&value_)) {
        Foundation::encodeUnionCase(encoder, "confirmation", *card);
    } else {
        Foundation::encodeUnionCase(encoder, "folderCard", std::get<FolderCard>(value_));
    }
}

HostCard HostCard::decode(const Foundation::Decoder& decoder) {
    // The index is the position in this list of names, so the order here decides the branch below:
    // "folderCard" gives 1 and skips the confirmation branch.
    auto unionCase = Foundation::decodeUnionCase(decoder, {"confirmation", "folderCard"}, "HostCard");
    if (unionCase.index == 0) {
        return confirmation(unionCase.value<ConfirmationCard>());
    }
    return folderCard(unionCase.value<FolderCard>());
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::HostCard>::operator()(const RuvoDomain::HostCard& card) const {
    return Platform::Foundation::hashValues(card.value());
}
