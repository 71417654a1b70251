#pragma once

#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// A file attached to a request; `url` names the attached file.
struct MessageRequestFileAttachment {
    Platform::Foundation::URL url;

    friend bool operator==(const MessageRequestFileAttachment&, const MessageRequestFileAttachment&) = default;
};

/// An attachment of a request; a union whose one case is `fileAttachment`.
class MessageRequestAttachment {
public:
    explicit MessageRequestAttachment(MessageRequestFileAttachment fileAttachment)
        : fileAttachment_(std::move(fileAttachment)) {}

    [[nodiscard]] const MessageRequestFileAttachment& fileAttachment() const { return fileAttachment_; }

    friend bool operator==(const MessageRequestAttachment&, const MessageRequestAttachment&) = default;

private:
    MessageRequestFileAttachment fileAttachment_;
};

/// The user message of a turn: attachments, an optional skill and an optional text.
struct MessageRequest {
    using Attachment = MessageRequestAttachment;
    using FileAttachment = MessageRequestFileAttachment;

    std::vector<Attachment> attachments;
    std::optional<SkillDefinition> skill;
    std::optional<std::string> text;

    friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::MessageRequestAttachment> {
    std::size_t operator()(const RuvoHarness::MessageRequestAttachment& attachment) const noexcept {
        return std::hash<Platform::Foundation::URL>{}(attachment.fileAttachment().url);
    }
};

template <> struct std::hash<RuvoHarness::MessageRequest> {
    std::size_t operator()(const RuvoHarness::MessageRequest& request) const noexcept;
};
