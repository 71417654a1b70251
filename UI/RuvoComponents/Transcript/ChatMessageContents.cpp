/*
 * Compares the payloads a transcript entry can carry and ranks them within a turn. Equality is
 * written out where text is involved, so strings go through Unicode::equivalent while other fields
 * use their own ==, and the variant's comparison reaches these operators through the payload it
 * holds.
 */
#include <RuvoComponents/Transcript/ChatMessageContents.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoComponents {

using Platform::Foundation::Unicode::equivalent;

MessageAttachment::MessageAttachment(AttachmentType attachmentType)
    : id_(UUID::random()), attachmentType_(std::move(attachmentType)) {}

bool operator==(const UserMessageContents& a, const UserMessageContents& b) {
    return equivalent(a.text_, b.text_) && a.attachments_ == b.attachments_;
}

bool operator==(const RuvoTextMessageContents::Status& a, const RuvoTextMessageContents::Status& b) {
    return a.case_ == b.case_ && equivalent(a.text_, b.text_);
}

// Two items that did not fail compare equal whatever failure text they were built with, because it
// is dropped here.
ToolCallProgressItem::ToolCallProgressItem(ID id, std::string title, std::optional<std::string> verb, Status status,
                                           std::optional<std::string> failureText)
    : id_(std::move(id)), title_(std::move(title)), verb_(std::move(verb)), status_(status),
      failureText_(status == Status::failed ? std::move(failureText) : std::nullopt) {}

bool operator==(const ToolCallProgressItem& a, const ToolCallProgressItem& b) {
    return a.id_ == b.id_ && equivalent(a.title_, b.title_) && equivalent(a.verb_, b.verb_) && a.status_ == b.status_ &&
           equivalent(a.failureText_, b.failureText_);
}

bool operator==(const RuvoInstallAppCardContents& a, const RuvoInstallAppCardContents& b) {
    return equivalent(a.requestedCapability_, b.requestedCapability_);
}

// Skips 3 and 5, which ChatUIMessage gives to intros and queued entries by identifier. A
// full-disk-access card precedes the intro; other cards share 4 with segments and mix with them by
// arrival.
std::uint8_t ChatMessageContents::orderRank() const {
    switch (kind()) {
    case Case::userMessage:
        return 0;
    case Case::toolCallProgress:
        return 1;
    case Case::confirmationCard:
        return std::get<RuvoDomain::ConfirmationCard>(*this).kind() ==
                       RuvoDomain::ConfirmationCard::Kind::fullDiskAccess
                   ? 2
                   : 4;
    case Case::ruvoInstallAppCard:
    case Case::folderCard:
        return 4;
    case Case::ruvoTextMessage:
        return 6;
    case Case::ruvoFileMessage:
        return 7;
    case Case::systemMessage:
        return 8;
    }
    // Reached when the variant is valueless, since its index then matches no case.
    return 8;
}

bool operator==(const ChatMessageContents& a, const ChatMessageContents& b) {
    // Comparing as the base variant keeps this operator from calling itself without end.
    const auto& left = static_cast<const ChatMessageContentsVariant&>(a);
    const auto& right = static_cast<const ChatMessageContentsVariant&>(b);
    return left == right;
}

} // namespace RuvoComponents
