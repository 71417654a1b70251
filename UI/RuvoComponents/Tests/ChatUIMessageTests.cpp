/*
 * Checks the message value type of the transcript: the identifiers its factories build, the
 * questions it answers about itself, and when two messages are equal. Several tests are tables,
 * with a loop that names the row through SCOPED_TRACE so a failure can be found. An identifier is
 * the turn's text plus a suffix, a card's identifier behind a prefix, a fixed string or a random
 * UUID, and the predicates compare it with the message's own turn. The last test stands apart and
 * checks the content insets of the window forms.
 */
#include "TranscriptFixtures.hpp"

#include <RuvoComponents/Transcript/ChatContentInsets.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using namespace Testing;
using Case = ChatMessageContents::Case;
using RuvoDomain::ConfirmationCard;
using RuvoDomain::ReplyVote;
using ContentsStatus = RuvoTextMessageContents::Status;

// Builds the same values on each call, so the message under test and the expected contents can
// have separate copies and still compare equal.
ToolCallProgressContents progressContents() {
    return ToolCallProgressContents({ToolCallProgressItem(ToolCallProgressItem::ID("call_1"), "Scanning", "scan",
                                                          ToolCallProgressItem::Status::inProgress, std::nullopt)},
                                    false, true);
}

RuvoTextMessageContents finishedContents(std::string text) {
    return RuvoTextMessageContents(ContentsStatus::finished(std::move(text)), std::nullopt);
}

TEST(ChatUIMessage, FactoriesBuildTheIdentifierContentsAndTurnOfTheirKind) {
    // The expected identifiers are spelled out from these texts instead of asking the builders, so
    // a changed suffix or prefix shows up as a failure.
    const std::string t(turnAText);
    const std::string c(cardText);
    const UserMessageContents content(
        "Clean my disk", {MessageAttachment(MessageAttachment::AttachmentType::file(fileURL("/tmp/a.txt")))});
    struct Row {
        std::string name;
        ChatUIMessage message;
        std::string id; // empty: a fresh random UUID text
        ChatMessageContents contents;
    };
    // Segments 0 and 12 cover the first number and one with two digits: turn text, then
    // ".segment.", then the plain decimal number. The rows for user requests and attachments leave
    // the identifier empty, which sends them down the UUID branch below.
    const std::vector<Row> rows = {
        {"userRequest", ChatUIMessage::userRequestMessage(turnA(), content), "", content},
        {"queuedRequest", ChatUIMessage::queuedRequestMessage(turnA(), "later"), t + ".queued-request",
         request("later")},
        {"intro", ChatUIMessage::ruvoIntroTextMessage(turnA(), "Hi"), t + ".intro", finishedContents("Hi")},
        {"segment0", ChatUIMessage::ruvoSegmentTextMessage(turnA(), 0, "s0"), t + ".segment.0", finishedContents("s0")},
        {"segment12", ChatUIMessage::ruvoSegmentTextMessage(turnA(), 12, "s12"), t + ".segment.12",
         finishedContents("s12")},
        {"queuedAck", ChatUIMessage::queuedAcknowledgementMessage(turnA(), "ok"), t + ".queued-ack",
         finishedContents("ok")},
        {"reply", ChatUIMessage::ruvoReplyTextMessage(turnA(), ContentsStatus::streaming("Wor"), ReplyVote::up),
         t + ".reply", RuvoTextMessageContents(ContentsStatus::streaming("Wor"), ReplyVote::up)},
        {"attachment", ChatUIMessage::ruvoReplyAttachmentMessage(turnA(), fileURL("/tmp/out.pdf")), "",
         RuvoFileMesageContents(fileURL("/tmp/out.pdf"))},
        {"toolProgress", ChatUIMessage::toolProgressMessage(turnA(), progressContents()), t + ".tool-progress",
         progressContents()},
        {"memorySaved", ChatUIMessage::systemMemorySavedMessage(turnA()), t + ".memory-saved",
         SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved)},
        {"confirmationCard",
         ChatUIMessage::confirmationCardMessage(turnA(), confirmationCard(ConfirmationCard::Kind::cleanup)),
         "confirmation-card." + c, confirmationCard(ConfirmationCard::Kind::cleanup)},
        {"folderCard", ChatUIMessage::folderCardMessage(turnA(), folderCard()), "folder-card." + c, folderCard()},
        {"installAppCard", ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "calendar"), "ruvo.install-app-card",
         RuvoInstallAppCardContents("calendar")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.id.empty()) {
            // Writing the parsed value back and comparing it with the identifier checks the
            // spelling as well as the value.
            const auto parsed = UUID::parse(row.message.id());
            ASSERT_TRUE(parsed.has_value()) << row.message.id();
            EXPECT_EQ(parsed->uuidString(), row.message.id()) << "upper-case canonical text";
        } else {
            EXPECT_EQ(row.message.id(), row.id);
        }
        // Comparing the kinds first gives a clearer failure than the plain true or false of the
        // next line.
        EXPECT_EQ(row.message.contents().kind(), row.contents.kind());
        EXPECT_TRUE(row.message.contents() == row.contents);
        // Card identifiers don't contain the turn, so it is checked on its own.
        EXPECT_EQ(row.message.turnID(), turnA());
    }
}

TEST(ChatUIMessage, RandomIdentifierFactoriesGiveADifferentMessageOnEveryCall) {
    // Functions rather than messages, since the point is what a second call gives. The arguments
    // stay the same, so nothing but the identifier can differ.
    const std::vector<std::function<ChatUIMessage()>> factories = {
        [] { return ChatUIMessage::userRequestMessage(turnA(), request("same")); },
        [] { return ChatUIMessage::ruvoReplyAttachmentMessage(turnA(), fileURL("/tmp/same.pdf")); },
    };
    for (const auto& make : factories) {
        const ChatUIMessage first = make();
        const ChatUIMessage second = make();
        EXPECT_NE(first.id(), second.id());
        // Turn and contents match here, so the identifier alone makes the two unequal.
        EXPECT_FALSE(first == second);
    }
}

// The builders give an identifier without a message at hand, so they have to agree with what the
// factories store. Some checks spell the text out and one compares with a factory directly.
TEST(ChatUIMessage, IdentifierBuildersMatchTheFactories) {
    const auto card = confirmationCard(ConfirmationCard::Kind::options);
    EXPECT_EQ(ChatUIMessage::systemMemorySavedMessageID(turnB()), std::string(turnBText) + ".memory-saved");
    EXPECT_EQ(ChatUIMessage::confirmationCardMessageID(card.identifier()),
              ChatUIMessage::confirmationCardMessage(turnB(), card).id());
    EXPECT_EQ(ChatUIMessage::folderCardMessageID(folderCard().identifier()), "folder-card." + std::string(cardText));
    EXPECT_EQ(ChatUIMessage::ruvoInstallAppCardID, "ruvo.install-app-card");
    // A card keeps its identifier whatever turn carries it.
    EXPECT_EQ(ChatUIMessage::folderCardMessage(turnA(), folderCard()).id(),
              ChatUIMessage::folderCardMessage(turnB(), folderCard()).id());
}

// A message is an intro, reply, segment or queued one when its identifier is its own turn's text
// followed by the right suffix. Each row has at most one true answer, and tool progress has none.
TEST(ChatUIMessage, PredicatesCompareWithTheMessagesOwnTurn) {
    const std::string a(turnAText);
    const std::string b(turnBText);
    // Takes the identifier and the turn separately, so a row can pair the text of one turn with
    // another, which the factories used here don't produce.
    const auto text = [](std::string id, TurnID turn) {
        return ChatUIMessage(std::move(id), finishedContents("x"), turn);
    };
    struct Row {
        std::string name;
        ChatUIMessage message;
        bool intro, reply, segment, queued;
    };
    // The later rows are near misses. Turn B's text with ".intro" inside a message of turn A is
    // not an intro; neither is ".intro.x", as the match covers the whole identifier, nor a turn
    // text in lower case.
    const std::vector<Row> rows = {
        {"intro", ChatUIMessage::ruvoIntroTextMessage(turnA(), "x"), true, false, false, false},
        {"reply", ChatUIMessage::ruvoReplyTextMessage(turnA(), ContentsStatus::finished("x"), std::nullopt), false,
         true, false, false},
        {"segment0", ChatUIMessage::ruvoSegmentTextMessage(turnA(), 0, "x"), false, false, true, false},
        {"segment7", ChatUIMessage::ruvoSegmentTextMessage(turnA(), 7, "x"), false, false, true, false},
        {"queuedRequest", ChatUIMessage::queuedRequestMessage(turnA(), "x"), false, false, false, true},
        {"queuedAck", ChatUIMessage::queuedAcknowledgementMessage(turnA(), "x"), false, false, false, true},
        {"toolProgress", ChatUIMessage::toolProgressMessage(turnA(), progressContents()), false, false, false, false},
        {"otherTurnIntro", text(b + ".intro", turnA()), false, false, false, false},
        {"otherTurnReply", text(b + ".reply", turnA()), false, false, false, false},
        {"otherTurnSegment", text(b + ".segment.0", turnA()), false, false, false, false},
        {"otherTurnQueued", text(b + ".queued-ack", turnA()), false, false, false, false},
        {"introWithTrailingText", text(a + ".intro.x", turnA()), false, false, false, false},
        {"lowerCaseTurn", text("e621e1f8-c36c-495a-93fc-0c247a3e6e5f.intro", turnA()), false, false, false, false},
        {"suffixAlone", text(".intro", turnA()), false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.message.isRuvoIntro(), row.intro);
        EXPECT_EQ(row.message.isRuvoReply(), row.reply);
        EXPECT_EQ(row.message.isRuvoSegment(), row.segment);
        EXPECT_EQ(row.message.isQueued(), row.queued);
    }
}

TEST(ChatUIMessage, ContentsAccessorsAndSide) {
    // One value of each kind, in the order of the enumeration, because the loop compares the
    // position with the numeric value of kind(). A new kind has to go in at its own place, and the
    // indexes 1 and 7 used after the loop may have to move with it.
    const std::vector<ChatMessageContents> all = {
        request("r"),
        finishedContents("t"),
        progressContents(),
        RuvoFileMesageContents(fileURL("/tmp/f")),
        RuvoInstallAppCardContents(std::nullopt),
        confirmationCard(ConfirmationCard::Kind::cleanup),
        folderCard(),
        SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved),
    };
    // Stops here if the list is short, since all[7] is read below.
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t index = 0; index < all.size(); ++index) {
        const ChatMessageContents& contents = all[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(static_cast<std::size_t>(contents.kind()), index) << "cases in their order";
        EXPECT_EQ(contents.side(), contents.kind() == Case::userMessage ? MessageSide::user : MessageSide::ruvo);
        // Each of these accessors has a value for its own kind and no other: at index 5,
        // confirmationCard() is set and the other three are empty.
        EXPECT_EQ(contents.ruvoTextMessage().has_value(), contents.kind() == Case::ruvoTextMessage);
        EXPECT_EQ(contents.confirmationCard().has_value(), contents.kind() == Case::confirmationCard);
        EXPECT_EQ(contents.folderCard().has_value(), contents.kind() == Case::folderCard);
        EXPECT_EQ(contents.systemMessage().has_value(), contents.kind() == Case::systemMessage);
    }
    EXPECT_EQ(all[1].ruvoTextMessage()->text(), "t");
    EXPECT_EQ(all[7].side(), MessageSide::ruvo) << "the system line is on the assistant's side";
}

TEST(ChatUIMessage, ToolCallItemKeepsFailureTextOnlyWhenFailed) {
    using S = ToolCallProgressItem::Status;
    // The same text "boom" goes in for each status and comes back for `failed` alone; the other
    // three give nullopt.
    for (const S status : {S::inProgress, S::success, S::failed, S::cancelled}) {
        const ToolCallProgressItem item(ToolCallProgressItem::ID("c"), "t", std::nullopt, status, "boom");
        EXPECT_EQ(item.failureText(), status == S::failed ? std::optional<std::string>("boom") : std::nullopt);
    }
    // Follows from the drop: the two successful items were given different texts, but neither
    // keeps one, so they are equal.
    EXPECT_TRUE(ToolCallProgressItem(ToolCallProgressItem::ID("c"), "t", std::nullopt, S::success, "boom") ==
                ToolCallProgressItem(ToolCallProgressItem::ID("c"), "t", std::nullopt, S::success, std::nullopt));
}

TEST(ChatUIMessage, EqualityTable) {
    // The same word in two Unicode forms: one code point for the accented letter, or a plain e
    // followed by a combining accent. In UTF-8 that is 5 bytes against 6, so a byte comparison
    // calls them different, while the rows below expect them to be equal.
    const std::string composed = "caf\u00e9";
    const std::string decomposed = "cafe\u0301";
    const auto item = [](std::optional<std::string> verb, ToolCallProgressItem::Status status,
                         std::optional<std::string> failure) {
        return ToolCallProgressItem(ToolCallProgressItem::ID("c"), "t", std::move(verb), status, std::move(failure));
    };
    using S = ToolCallProgressItem::Status;
    const MessageAttachment attachment(MessageAttachment::AttachmentType::file(fileURL("/tmp/a.txt")));
    // Built a second time from the same path. A row below expects it to differ from `attachment`,
    // so two attachments are not equal just because they name the same file.
    const MessageAttachment sameFileAgain(MessageAttachment::AttachmentType::file(fileURL("/tmp/a.txt")));
    struct Row {
        std::string name;
        ChatUIMessage a;
        ChatUIMessage b;
        bool equal;
    };
    // Turn A is the default and most rows use the identifier "m", so a row can differ in just the
    // thing it is named after.
    const auto msg = [](std::string id, ChatMessageContents contents, TurnID turn = turnA()) {
        return ChatUIMessage(std::move(id), std::move(contents), std::move(turn));
    };
    const auto cardOf = [](ConfirmationCard::Kind kind) { return ChatMessageContents(confirmationCard(kind)); };
    // Equality takes in identifier, contents and turn, so a change in one of them is enough for
    // false. An absent failure text against a present one counts as a difference on a failed item,
    // but not on a successful one, where the text was dropped. Install cards show the turn's part,
    // since their identifier is the same in both turns.
    const std::vector<Row> rows = {
        {"canonicallyEquivalentTexts", msg("m", finishedContents(composed)), msg("m", finishedContents(decomposed)),
         true},
        {"canonicallyEquivalentIdentifiers", msg(composed, finishedContents("x")),
         msg(decomposed, finishedContents("x")), true},
        {"canonicallyEquivalentRequests", msg("m", request(composed)), msg("m", request(decomposed)), true},
        {"differentTexts", msg("m", finishedContents("a")), msg("m", finishedContents("b")), false},
        {"streamingAndFinishedSameText",
         msg("m", RuvoTextMessageContents(ContentsStatus::streaming("x"), std::nullopt)),
         msg("m", finishedContents("x")), false},
        {"twoAbsentVotes", msg("m", finishedContents("x")), msg("m", finishedContents("x")), true},
        {"absentAndPresentVote", msg("m", finishedContents("x")),
         msg("m", RuvoTextMessageContents(ContentsStatus::finished("x"), ReplyVote::down)), false},
        {"upAndDownVote", msg("m", RuvoTextMessageContents(ContentsStatus::finished("x"), ReplyVote::up)),
         msg("m", RuvoTextMessageContents(ContentsStatus::finished("x"), ReplyVote::down)), false},
        {"systemMessagesAlwaysEqual", msg("m", SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved)),
         msg("m", SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved)), true},
        {"differentCases", msg("m", request("x")), msg("m", finishedContents("x")), false},
        {"sameAttachment", msg("m", UserMessageContents("x", {attachment})),
         msg("m", UserMessageContents("x", {attachment})), true},
        {"sameFileAttachedSeparately", msg("m", UserMessageContents("x", {attachment})),
         msg("m", UserMessageContents("x", {sameFileAgain})), false},
        {"attachmentCountDiffers", msg("m", UserMessageContents("x", {attachment})),
         msg("m", UserMessageContents("x", {attachment, attachment})), false},
        {"fileURLsEqual", msg("m", RuvoFileMesageContents(fileURL("/tmp/f"))),
         msg("m", RuvoFileMesageContents(fileURL("/tmp/f"))), true},
        {"fileURLsDiffer", msg("m", RuvoFileMesageContents(fileURL("/tmp/f"))),
         msg("m", RuvoFileMesageContents(fileURL("/tmp/g"))), false},
        {"differentTurns", msg("m", finishedContents("x"), turnA()), msg("m", finishedContents("x"), turnB()), false},
        {"differentIdentifiers", msg("m", finishedContents("x")), msg("n", finishedContents("x")), false},
        {"failureTextDroppedUnlessFailed",
         msg("m", ToolCallProgressContents({item("v", S::success, "boom")}, false, false)),
         msg("m", ToolCallProgressContents({item("v", S::success, std::nullopt)}, false, false)), true},
        {"failureTextsDiffer", msg("m", ToolCallProgressContents({item("v", S::failed, "a")}, false, false)),
         msg("m", ToolCallProgressContents({item("v", S::failed, "b")}, false, false)), false},
        {"failureTextAbsentAndPresent",
         msg("m", ToolCallProgressContents({item("v", S::failed, std::nullopt)}, false, false)),
         msg("m", ToolCallProgressContents({item("v", S::failed, "b")}, false, false)), false},
        {"verbsCanonicallyEquivalent",
         msg("m", ToolCallProgressContents({item(composed, S::success, std::nullopt)}, false, false)),
         msg("m", ToolCallProgressContents({item(decomposed, S::success, std::nullopt)}, false, false)), true},
        {"itemStatusesDiffer", msg("m", ToolCallProgressContents({item("v", S::success, std::nullopt)}, false, false)),
         msg("m", ToolCallProgressContents({item("v", S::cancelled, std::nullopt)}, false, false)), false},
        {"groupFlagsDiffer", msg("m", ToolCallProgressContents({}, true, false)),
         msg("m", ToolCallProgressContents({}, false, false)), false},
        {"confirmationCardsEqual", msg("m", cardOf(ConfirmationCard::Kind::cleanup)),
         msg("m", cardOf(ConfirmationCard::Kind::cleanup)), true},
        {"confirmationCardsDiffer", msg("m", cardOf(ConfirmationCard::Kind::cleanup)),
         msg("m", cardOf(ConfirmationCard::Kind::options)), false},
        {"installCardsSameTurnAndCapability", ChatUIMessage::ruvoInstallAppCardMessage(turnA(), composed),
         ChatUIMessage::ruvoInstallAppCardMessage(turnA(), decomposed), true},
        {"installCardsOfDifferentTurns", ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt),
         ChatUIMessage::ruvoInstallAppCardMessage(turnB(), std::nullopt), false},
        {"installCardsCapabilityAbsentAndPresent", ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt),
         ChatUIMessage::ruvoInstallAppCardMessage(turnA(), "calendar"), false},
        {"installCardsBothAbsent", ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt),
         ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Compared both ways round, so a comparison that ignores something on one side, such as an
        // absent vote, shows up.
        EXPECT_EQ(row.a == row.b, row.equal);
        EXPECT_EQ(row.b == row.a, row.equal);
    }
    // Unequal messages can share an identifier: it says which card this is, while equality says
    // whether anything about it changed.
    EXPECT_EQ(ChatUIMessage::ruvoInstallAppCardMessage(turnA(), std::nullopt).id(),
              ChatUIMessage::ruvoInstallAppCardMessage(turnB(), "calendar").id());
}

TEST(ChatContentInsets, PerWindowForm) {
    using RuvoDesignKit::WindowForm;
    EXPECT_EQ(chatContentInsets(WindowForm::companion()), (EdgeInsets{0, 65, 65, 65}));
    EXPECT_EQ(chatContentInsets(WindowForm::classic(false)), (EdgeInsets{5, 85, 20, 85}));
    // The flag of the classic form changes nothing here: both values give {5, 85, 20, 85}.
    EXPECT_EQ(chatContentInsets(WindowForm::classic(true)), chatContentInsets(WindowForm::classic(false)));
}

} // namespace
} // namespace RuvoComponents
