#pragma once

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Chat/ReplyVote.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RuvoComponents {

using Platform::Foundation::URL;
using Platform::Foundation::UUID;

/// The side of the transcript a message is drawn on.
enum class MessageSide { user, ruvo };

/// A file attached to a request. Every attachment gets an identifier of its own, so the same file attached twice
/// gives two unequal attachments.
class MessageAttachment {
public:
    /// The single case `file`, carrying the file's URL.
    class AttachmentType {
    public:
        [[nodiscard]] static AttachmentType file(URL url) { return AttachmentType(std::move(url)); }
        [[nodiscard]] const URL& fileURL() const { return url_; }
        friend bool operator==(const AttachmentType&, const AttachmentType&) = default;

    private:
        explicit AttachmentType(URL url) : url_(std::move(url)) {}
        URL url_;
    };

    explicit MessageAttachment(AttachmentType attachmentType);

    [[nodiscard]] const UUID& id() const { return id_; }
    [[nodiscard]] const AttachmentType& attachmentType() const { return attachmentType_; }

    friend bool operator==(const MessageAttachment&, const MessageAttachment&) = default;

private:
    UUID id_;
    AttachmentType attachmentType_;
};

/// A bubble of the user.
class UserMessageContents {
public:
    UserMessageContents(std::string text, std::vector<MessageAttachment> attachments)
        : text_(std::move(text)), attachments_(std::move(attachments)) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] const std::vector<MessageAttachment>& attachments() const { return attachments_; }

    friend bool operator==(const UserMessageContents& a, const UserMessageContents& b);

private:
    std::string text_;
    std::vector<MessageAttachment> attachments_;
};

/// A text bubble of the assistant.
class RuvoTextMessageContents {
public:
    /// `streaming` or `finished`, each with the text shown so far or in full.
    class Status {
    public:
        enum class Case { streaming, finished };

        [[nodiscard]] static Status streaming(std::string text) { return Status(Case::streaming, std::move(text)); }
        [[nodiscard]] static Status finished(std::string text) { return Status(Case::finished, std::move(text)); }

        [[nodiscard]] Case kind() const { return case_; }
        [[nodiscard]] const std::string& text() const { return text_; }

        friend bool operator==(const Status& a, const Status& b);

    private:
        Status(Case kind, std::string text) : case_(kind), text_(std::move(text)) {}
        Case case_;
        std::string text_;
    };

    RuvoTextMessageContents(Status status, std::optional<RuvoDomain::ReplyVote> storedVote)
        : status_(std::move(status)), storedVote_(storedVote) {}

    [[nodiscard]] const Status& status() const { return status_; }
    /// The text of either status.
    [[nodiscard]] const std::string& text() const { return status_.text(); }
    /// Absent when the user has not voted or the text is no reply.
    [[nodiscard]] const std::optional<RuvoDomain::ReplyVote>& storedVote() const { return storedVote_; }

    friend bool operator==(const RuvoTextMessageContents&, const RuvoTextMessageContents&) = default;

private:
    Status status_;
    std::optional<RuvoDomain::ReplyVote> storedVote_;
};

/// One tool call of a progress group.
class ToolCallProgressItem {
public:
    using ID = RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>;
    enum class Status { inProgress, success, failed, cancelled };

    /// `failureText` is kept only for `failed`; any other status stores none.
    ToolCallProgressItem(ID id, std::string title, std::optional<std::string> verb, Status status,
                         std::optional<std::string> failureText);

    [[nodiscard]] const ID& id() const { return id_; }
    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::optional<std::string>& verb() const { return verb_; }
    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] const std::optional<std::string>& failureText() const { return failureText_; }

    friend bool operator==(const ToolCallProgressItem& a, const ToolCallProgressItem& b);

private:
    ID id_;
    std::string title_;
    std::optional<std::string> verb_;
    Status status_;
    std::optional<std::string> failureText_;
};

/// The tool-call progress group of a turn.
class ToolCallProgressContents {
public:
    ToolCallProgressContents(std::vector<ToolCallProgressItem> items, bool isTurnFinished, bool waitsOnCard)
        : items_(std::move(items)), isTurnFinished_(isTurnFinished), waitsOnCard_(waitsOnCard) {}

    [[nodiscard]] const std::vector<ToolCallProgressItem>& items() const { return items_; }
    [[nodiscard]] bool isTurnFinished() const { return isTurnFinished_; }
    [[nodiscard]] bool waitsOnCard() const { return waitsOnCard_; }

    friend bool operator==(const ToolCallProgressContents&, const ToolCallProgressContents&) = default;

private:
    std::vector<ToolCallProgressItem> items_;
    bool isTurnFinished_;
    bool waitsOnCard_;
};

/// A file that the assistant produced.
class RuvoFileMesageContents {
public:
    explicit RuvoFileMesageContents(URL fileURL) : fileURL_(std::move(fileURL)) {}

    [[nodiscard]] const URL& fileURL() const { return fileURL_; }

    friend bool operator==(const RuvoFileMesageContents&, const RuvoFileMesageContents&) = default;

private:
    URL fileURL_;
};

/// A system line of the chat.
class SystemChatMessageContents {
public:
    enum class Kind { memorySaved };

    explicit SystemChatMessageContents(Kind kind) : kind_(kind) {}

    [[nodiscard]] Kind kind() const { return kind_; }

    friend bool operator==(const SystemChatMessageContents&, const SystemChatMessageContents&) = default;

private:
    Kind kind_;
};

/// The card that offers to install the companion app.
class RuvoInstallAppCardContents {
public:
    explicit RuvoInstallAppCardContents(std::optional<std::string> requestedCapability)
        : requestedCapability_(std::move(requestedCapability)) {}

    /// The capability whose use led to the offer; absent when none is named.
    [[nodiscard]] const std::optional<std::string>& requestedCapability() const { return requestedCapability_; }

    friend bool operator==(const RuvoInstallAppCardContents& a, const RuvoInstallAppCardContents& b);

private:
    std::optional<std::string> requestedCapability_;
};

using ChatMessageContentsVariant =
    std::variant<UserMessageContents, RuvoTextMessageContents, ToolCallProgressContents, RuvoFileMesageContents,
                 RuvoInstallAppCardContents, RuvoDomain::ConfirmationCard, RuvoDomain::FolderCard,
                 SystemChatMessageContents>;

/// What a transcript entry shows: one of eight cases, each with its payload, in the order of `Case`.
class ChatMessageContents : public ChatMessageContentsVariant {
public:
    enum class Case : std::uint8_t {
        userMessage,
        ruvoTextMessage,
        toolCallProgress,
        ruvoFileMessage,
        ruvoInstallAppCard,
        confirmationCard,
        folderCard,
        systemMessage
    };

    using ChatMessageContentsVariant::variant;

    [[nodiscard]] Case kind() const { return static_cast<Case>(index()); }
    [[nodiscard]] MessageSide side() const {
        return kind() == Case::userMessage ? MessageSide::user : MessageSide::ruvo;
    }

    [[nodiscard]] std::optional<UserMessageContents> userMessage() const { return payload<UserMessageContents>(); }
    [[nodiscard]] std::optional<RuvoFileMesageContents> ruvoFileMessage() const {
        return payload<RuvoFileMesageContents>();
    }
    [[nodiscard]] std::optional<RuvoTextMessageContents> ruvoTextMessage() const {
        return payload<RuvoTextMessageContents>();
    }
    [[nodiscard]] std::optional<RuvoDomain::ConfirmationCard> confirmationCard() const {
        return payload<RuvoDomain::ConfirmationCard>();
    }
    [[nodiscard]] std::optional<RuvoDomain::FolderCard> folderCard() const { return payload<RuvoDomain::FolderCard>(); }
    [[nodiscard]] std::optional<SystemChatMessageContents> systemMessage() const {
        return payload<SystemChatMessageContents>();
    }

    /// Where the contents alone place a message within its turn, 0 first.
    [[nodiscard]] std::uint8_t orderRank() const;

    friend bool operator==(const ChatMessageContents& a, const ChatMessageContents& b);

private:
    template <typename T> [[nodiscard]] std::optional<T> payload() const {
        if (const T* value = std::get_if<T>(static_cast<const ChatMessageContentsVariant*>(this))) {
            return *value;
        }
        return std::nullopt;
    }
};

} // namespace RuvoComponents
