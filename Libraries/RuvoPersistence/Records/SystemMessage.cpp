/*
 * Maps system messages to rows of a kind and one optional text, and back. What the text holds
 * depends on the kind: a failure's description, the raw value of a known failure, a card as JSON,
 * or nothing for a cancelled turn. `from` picks the kind from the domain variant, with
 * `failureRow` splitting failures into three kinds, and `chatMessage` reverses this. Kind texts
 * that are not recognized still decode, as `unknown`, and give no domain message.
 */
#include <RuvoPersistence/Records/SystemMessage.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <type_traits>

namespace RuvoPersistence {

namespace {

using Content = RuvoDomain::SystemMessageContent;
using DomainKind = RuvoDomain::SystemMessageContent::Kind;
using Reason = RuvoDomain::TurnFailureReason;

// Cards keep the default coder settings, unlike the structured columns of the other records.
const Platform::Foundation::JSONEncoder cardEncoder;
const Platform::Foundation::JSONDecoder cardDecoder;

// Flattens a failure reason into kind and text. The last branch takes whatever is neither generic
// nor authentication and needs a `kind` member, so a new reason without one does not compile until
// it gets its own branch.
SystemMessage failureRow(const DatabaseUUID& messageID, const Reason& reason) {
    return std::visit(
        [&](const auto& value) -> SystemMessage {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Reason::Generic>) {
                return {messageID, SystemMessage::Kind::turnFailure, value.description};
            } else if constexpr (std::is_same_v<T, Reason::Authentication>) {
                return {messageID, SystemMessage::Kind::turnFailureAuthentication, value.description};
            } else {
                return {messageID, SystemMessage::Kind::turnFailureKnown,
                        std::string(Platform::Foundation::rawValue(value.kind))};
            }
        },
        reason.value());
}

} // namespace

SystemMessage SystemMessage::from(const RuvoDomain::ChatMessage<Content>& message) {
    const DatabaseUUID messageID(message.identifier().value());
    return std::visit(
        [&](const auto& value) -> SystemMessage {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, DomainKind::TurnFailure>) {
                return failureRow(messageID, value.reason);
            } else if constexpr (std::is_same_v<T, DomainKind::Cancelled>) {
                return {messageID, Kind::cancelled, std::nullopt};
            } else if constexpr (std::is_same_v<T, RuvoDomain::ConfirmationCard>) {
                return {messageID, Kind::confirmationCard, cardEncoder.encode(value)};
            } else {
                // Takes any variant not named above, so a new one needs its own branch or it would
                // be stored as a folder card.
                return {messageID, Kind::folderCard, cardEncoder.encode(value)};
            }
        },
        message.content().kind().value());
}

// The identifiers in the result come from `message` alone, so the caller must pass the row that
// this part belongs to. A card whose JSON does not decode throws, while an unknown kind returns
// nothing.
std::optional<RuvoDomain::ChatMessage<Content>> SystemMessage::chatMessage(const Message& message) const {
    const std::string description = kindDescription.value_or("");
    switch (kind) {
    case Kind::turnFailure:
        return message.envelope(Content(DomainKind::turnFailure(Reason::generic(description))));
    case Kind::turnFailureAuthentication:
        return message.envelope(Content(DomainKind::turnFailure(Reason::authentication(description))));
    case Kind::turnFailureKnown: {
        if (kindDescription) {
            // A text that is no known raw value is not lost: it becomes the description of a
            // generic failure. NULL ends there as well, with an empty description.
            if (const auto known = Platform::Foundation::fromRawValue<Reason::Kind>(*kindDescription)) {
                return message.envelope(Content(DomainKind::turnFailure(Reason::known(*known))));
            }
        }
        return message.envelope(Content(DomainKind::turnFailure(Reason::generic(description))));
    }
    case Kind::cancelled:
        return message.envelope(Content(DomainKind::cancelled()));
    case Kind::confirmationCard:
        // An absent description reads as empty text, which is no card and fails.
        return message.envelope(
            Content(DomainKind::confirmationCard(cardDecoder.decode<RuvoDomain::ConfirmationCard>(description))));
    case Kind::folderCard:
        return message.envelope(
            Content(DomainKind::folderCard(cardDecoder.decode<RuvoDomain::FolderCard>(description))));
    case Kind::unknown:
        break;
    }
    return std::nullopt;
}

// An absent description is bound as an empty optional, not as the empty text that `chatMessage`
// works with.
Platform::SQLite::StatementArguments SystemMessage::databaseValues() const {
    return Platform::SQLite::arguments(messageID, kind, kindDescription);
}

SystemMessage SystemMessage::decode(const Platform::SQLite::Row& row) {
    // The kind is read as text first, so that an unrecognized one becomes `unknown` instead of
    // failing the row; a NULL kind has no such fallback.
    const auto text = row.decode<std::string>("kind");
    return {row.decode<DatabaseUUID>("messageID"),
            Platform::Foundation::fromRawValue<Kind>(text).value_or(Kind::unknown),
            row.decode<std::optional<std::string>>("kindDescription")};
}

} // namespace RuvoPersistence
