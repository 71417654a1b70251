/*
 * Stores, reads and presents the content of a system message, which is one of four alternatives
 * held in a variant. The Kind::Case value is the variant's index, and the methods here branch on
 * it or ask the variant for a type. Encoding wraps the alternative under its case name inside
 * "kind", and decoding picks the factory that rebuilds it.
 */
#include <RuvoDomain/Chat/SystemMessageContent.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Kind = SystemMessageContent::Kind;

void Kind::encode(Foundation::Encoder& encoder) const {
    switch (kind()) {
    case Case::turnFailure:
        Foundation::encodeUnionCase(encoder, "turnFailure").encode("reason", std::get<TurnFailure>(value_).reason);
        break;
    case Case::cancelled:
        (void)Foundation::encodeUnionCase(encoder, "cancelled");
        break;
    case Case::confirmationCard:
        Foundation::encodeUnionCase(encoder, "confirmationCard", std::get<ConfirmationCard>(value_));
        break;
    case Case::folderCard:
        Foundation::encodeUnionCase(encoder, "folderCard", std::get<FolderCard>(value_));
        break;
    }
}

// The position of a name in this list becomes the Case, so the list, the enum and the variant must
// keep one order: "cancelled" is at index 1, which is Case::cancelled. The names must also match
// those that encode writes.
Kind Kind::decode(const Foundation::Decoder& decoder) {
    auto unionCase = Foundation::decodeUnionCase(
        decoder, {"turnFailure", "cancelled", "confirmationCard", "folderCard"}, "SystemMessageContent.Kind");
    switch (static_cast<Case>(unionCase.index)) {
    case Case::turnFailure:
        return turnFailure(unionCase.payload.decode<TurnFailureReason>("reason"));
    case Case::cancelled:
        return cancelled();
    case Case::confirmationCard:
        return confirmationCard(unionCase.value<ConfirmationCard>());
    // Leaves the switch for the return after it, so that every path returns a value. A case added
    // to the list but not to the switch would be read as a folder card.
    case Case::folderCard:
        break;
    }
    return folderCard(unionCase.value<FolderCard>());
}

std::string SystemMessageContent::text() const {
    const auto& value = kind_.value();
    switch (kind_.kind()) {
    case Kind::Case::turnFailure:
        return std::get<Kind::TurnFailure>(value).reason.description();
    case Kind::Case::cancelled:
        return "Turn cancelled";
    case Kind::Case::confirmationCard:
        return "Clean Up " + std::get<ConfirmationCard>(value).totalSize() + "?";
    case Kind::Case::folderCard:
        break;
    }
    return std::get<FolderCard>(value).title();
}

// Each accessor returns its own copy of the card, so moving out of it leaves the message
// unchanged.
std::optional<HostCard> SystemMessageContent::hostCard() const {
    if (auto card = confirmationCard()) {
        return HostCard::confirmation(std::move(*card));
    }
    if (auto card = folderCard()) {
        return HostCard::folderCard(std::move(*card));
    }
    return std::nullopt;
}

std::optional<ConfirmationCard> SystemMessageContent::confirmationCard() const {
    if (const auto* card = std::get_if<ConfirmationCard>(&kind_.value())) {
        return *card;
    }
    return std::nullopt;
}

std::optional<FolderCard> SystemMessageContent::folderCard() const {
    if (const auto* card = std::get_if<FolderCard>(&kind_.value())) {
        return *card;
    }
    return std::nullopt;
}

void SystemMessageContent::encode(Foundation::Encoder& encoder) const {
    encoder.container().encode("kind", kind_);
}

SystemMessageContent SystemMessageContent::decode(const Foundation::Decoder& decoder) {
    return SystemMessageContent(decoder.container().decode<Kind>("kind"));
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::SystemMessageContent::Kind>::operator()(
    const RuvoDomain::SystemMessageContent::Kind& kind) const {
    using Kind = RuvoDomain::SystemMessageContent::Kind;
    Platform::Foundation::Hasher hasher;
    // The index goes in first and tells the alternatives apart, even Cancelled, which has no data
    // to add.
    hasher.combine(kind.value().index());
    std::visit(
        [&hasher](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            // TurnFailure is hashed through its reason, while the cards are passed whole. The
            // decay above is needed because decltype gives a const reference, which would match
            // neither type.
            if constexpr (std::is_same_v<Payload, Kind::TurnFailure>) {
                hasher.combine(payload.reason);
            } else if constexpr (!std::is_same_v<Payload, Kind::Cancelled>) {
                hasher.combine(payload);
            }
        },
        kind.value());
    return hasher.finalize();
}
