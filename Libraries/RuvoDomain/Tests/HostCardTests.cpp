/*
 * Checks HostCard, which holds either a confirmation card or a folder card, and
 * SystemMessageContent, whose kind can hold those cards, a turn failure or a cancellation. Two
 * builders make the inner cards, and two JSON constants hold the matching text, which the tests
 * paste into larger objects. The two types name the confirmation case differently in JSON,
 * "confirmation" in one and "confirmationCard" in the other, and each refuses the other's name.
 * Conversion from host card to message content and back must return the same card.
 */
#include "CardTestSupport.hpp"

#include <RuvoDomain/Cards/HostCard.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace RuvoDomain;
using namespace CardTestSupport;
using Content = SystemMessageContent;

namespace {

// Both kinds of card share this UUID, so a difference between them cannot come from the
// identifier.
const auto hostCardUUID = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// Only the size varies. Several arguments, such as the 0 and the empty optionals, do not appear in
// confirmationJSON, so reading that text has to fill them in with values that make the cards equal
// again.
ConfirmationCard confirmationCard(std::string totalSize = "12 MB") {
    return ConfirmationCard(Phantom<ConfirmationCard, UUID>(hostCardUUID), std::move(totalSize), "",
                            ConfirmationCard::State::pending(), {}, {}, true, std::nullopt, std::nullopt, 0,
                            ConfirmationCard::Kind::cleanup, true, std::nullopt, {}, {});
}

FolderCard folderCard(std::string title = "Downloads") {
    return FolderCard(Phantom<FolderCard, UUID>(hostCardUUID), FolderCard::Kind::folder, std::move(title), "", {},
                      std::nullopt, std::nullopt);
}

// Must match the default builder results character by character, key order included, because the
// tests compare encoded text.
const std::string confirmationJSON =
    R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"totalSize":"12 MB","list":"",)"
    R"("state":{"pending":{}},"rows":[],"canConfirm":true,"kind":"cleanup"})";
const std::string folderJSON = R"({"identifier":{"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},"kind":"folder",)"
                               R"("title":"Downloads","subtitle":"","solutions":[]})";

TEST(HostCard, CodingUsesItsOwnCaseKeys) {
    struct Case {
        HostCard card;
        std::string json;
    };
    // The card sits under "_0" inside an object named after the case; the two closing braces end
    // that object and the outer one.
    const Case cases[] = {
        {HostCard::confirmation(confirmationCard()), R"({"confirmation":{"_0":)" + confirmationJSON + "}}"},
        {HostCard::folderCard(folderCard()), R"({"folderCard":{"_0":)" + folderJSON + "}}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.card), c.json);
        EXPECT_EQ(decoded<HostCard>(c.json), c.card);
    }
    // The path is empty because the choice between cases is made at the root object. Two known
    // keys, no key and an unknown key all end in this one error.
    const auto invalid = ExpectedError{Kind::typeMismatch, "", "Invalid number of keys found, expected one."};
    expectDecodingError<HostCard>(
        R"({"confirmation":{"_0":)" + confirmationJSON + R"(},"folderCard":{"_0":)" + folderJSON + "}}", invalid);
    expectDecodingError<HostCard>("{}", invalid);
    expectDecodingError<HostCard>(R"({"confirmationCard":{"_0":)" + confirmationJSON + "}}", invalid);
    // A known case name passes the key count, so an empty object under it fails one level deeper,
    // on the missing "_0".
    expectDecodingError<HostCard>(R"({"folderCard":{}})", {Kind::keyNotFound, "folderCard._0"});
    expectDecodingError<HostCard>(R"({"folderCard":{"_0":{}}})", {Kind::keyNotFound, "folderCard._0.identifier"});
}

TEST(HostCard, MessageIdentityAndContent) {
    const auto confirmation = HostCard::confirmation(confirmationCard());
    const auto folder = HostCard::folderCard(folderCard());
    EXPECT_EQ(confirmation.messageID().value(), hostCardUUID);
    // Cards titled "Downloads" and "Other" share one message ID, so the ID follows the card's
    // identifier and a changed card keeps it.
    EXPECT_EQ(folder.messageID(), HostCard::folderCard(folderCard("Other")).messageID());
    EXPECT_EQ(confirmation.messageContent(), Content(Content::Kind::confirmationCard(confirmationCard())));
    EXPECT_EQ(folder.messageContent(), Content(Content::Kind::folderCard(folderCard())));
    for (const auto& card : {confirmation, folder}) {
        // Compares an optional with a card: an empty result counts as unequal and fails the check,
        // without being dereferenced.
        EXPECT_EQ(card.messageContent().hostCard(), card);
    }
    EXPECT_EQ(confirmation.kind(), HostCard::Case::confirmation);
    EXPECT_EQ(folder.kind(), HostCard::Case::folderCard);
    EXPECT_NE(confirmation, folder);
    // Different hashes are more than std::hash promises for unequal values; the check relies on
    // these two fixed cards not colliding.
    EXPECT_NE(std::hash<HostCard>{}(confirmation), std::hash<HostCard>{}(folder));
    EXPECT_EQ(std::hash<HostCard>{}(confirmation), std::hash<HostCard>{}(HostCard::confirmation(confirmationCard())));
}

TEST(SystemMessageContent, CodingOfEveryKind) {
    struct Case {
        Content content;
        std::string json;
    };
    // The layout differs by kind: a turn failure names its payload "reason", cards use "_0", and a
    // cancellation has no payload but still writes an empty object.
    const Case cases[] = {
        {Content(Content::Kind::turnFailure(TurnFailureReason::known(TurnFailureReason::Kind::rateLimited))),
         R"({"kind":{"turnFailure":{"reason":{"known":{"_0":"rateLimited"}}}}})"},
        {Content(Content::Kind::cancelled()), R"({"kind":{"cancelled":{}}})"},
        {Content(Content::Kind::confirmationCard(confirmationCard())),
         R"({"kind":{"confirmationCard":{"_0":)" + confirmationJSON + "}}}"},
        {Content(Content::Kind::folderCard(folderCard())), R"({"kind":{"folderCard":{"_0":)" + folderJSON + "}}}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.content), c.json);
        EXPECT_EQ(decoded<Content>(c.json), c.content) << c.json;
    }
    // Unknown keys are skipped both inside the case object and beside "kind".
    EXPECT_EQ(decoded<Content>(R"({"kind":{"cancelled":{"x":1}},"other":2})"), Content(Content::Kind::cancelled()));

    // Here the choice is made one level down, so the error points at "kind" and not at the root.
    const auto invalid = ExpectedError{Kind::typeMismatch, "kind", "Invalid number of keys found, expected one."};
    expectDecodingError<Content>(R"({"kind":{"confirmation":{"_0":)" + confirmationJSON + "}}}", invalid);
    // The number of keys is checked before any payload is read; otherwise the empty turnFailure
    // would report its missing reason.
    expectDecodingError<Content>(R"({"kind":{"cancelled":{},"turnFailure":{}}})", invalid);
    // A cancellation carries no data, yet its value must be an object, so true is refused.
    expectDecodingError<Content>(R"({"kind":{"cancelled":true}})", {Kind::typeMismatch, "kind.cancelled"});
    expectDecodingError<Content>(R"({"kind":{"turnFailure":{}}})", {Kind::keyNotFound, "kind.turnFailure.reason"});
    expectDecodingError<Content>(R"({"cancelled":{}})", {Kind::keyNotFound, "kind"});
    // Other members are missing as well, but the identifier is the one reported.
    expectDecodingError<Content>(R"({"kind":{"confirmationCard":{"_0":{"totalSize":"1"}}}})",
                                 {Kind::keyNotFound, "kind.confirmationCard._0.identifier"});
}

TEST(SystemMessageContent, TextsAndCards) {
    using KindCase = Content::Kind::Case;
    struct Case {
        Content content;
        KindCase kind;
        std::string text;
        bool hasConfirmationCard;
        bool hasFolderCard;
    };
    // The text comes from the payload: a known failure gives its name, the other failures their
    // message, and a folder card its title. A confirmation puts the size between "Clean Up " and
    // "?", so an empty size gives "Clean Up ?" with the space kept.
    const Case cases[] = {
        {Content(Content::Kind::turnFailure(TurnFailureReason::known(TurnFailureReason::Kind::rateLimited))),
         KindCase::turnFailure, "rateLimited", false, false},
        {Content(Content::Kind::turnFailure(TurnFailureReason::generic(""))), KindCase::turnFailure, "", false, false},
        {Content(Content::Kind::turnFailure(TurnFailureReason::authentication("Sign in again"))), KindCase::turnFailure,
         "Sign in again", false, false},
        {Content(Content::Kind::cancelled()), KindCase::cancelled, "Turn cancelled", false, false},
        {Content(Content::Kind::confirmationCard(confirmationCard())), KindCase::confirmationCard, "Clean Up 12 MB?",
         true, false},
        {Content(Content::Kind::confirmationCard(confirmationCard(""))), KindCase::confirmationCard, "Clean Up ?", true,
         false},
        {Content(Content::Kind::folderCard(folderCard("Downloads"))), KindCase::folderCard, "Downloads", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.content.kind().kind(), c.kind) << c.text;
        EXPECT_EQ(c.content.text(), c.text);
        EXPECT_EQ(c.content.confirmationCard().has_value(), c.hasConfirmationCard) << c.text;
        EXPECT_EQ(c.content.folderCard().has_value(), c.hasFolderCard) << c.text;
        // A host card must be available exactly when one of the two cards is.
        EXPECT_EQ(c.content.hostCard().has_value(), c.hasConfirmationCard || c.hasFolderCard) << c.text;
    }
}

TEST(SystemMessageContent, EqualityAndHashFollowTheKind) {
    const std::hash<Content> hash;
    // Two spellings of the same word: the accented letter as one code point, and as a plain e
    // followed by a combining accent. They take 5 and 6 bytes, so equality and hash cannot work on
    // raw bytes.
    const auto composed = Content(Content::Kind::folderCard(folderCard("caf\xC3\xA9")));
    const auto decomposed = Content(Content::Kind::folderCard(folderCard("cafe\xCC\x81")));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(hash(composed), hash(decomposed));
    EXPECT_EQ(hash(Content(Content::Kind::cancelled())), hash(Content(Content::Kind::cancelled())));
    // Both sides show the text "Turn cancelled", yet they differ, because equality looks at the
    // kind and not at the displayed text.
    EXPECT_NE(Content(Content::Kind::cancelled()),
              Content(Content::Kind::turnFailure(TurnFailureReason::generic("Turn cancelled"))));
    EXPECT_NE(Content(Content::Kind::turnFailure(TurnFailureReason::generic("a"))),
              Content(Content::Kind::turnFailure(TurnFailureReason::generic("b"))));
}

} // namespace
