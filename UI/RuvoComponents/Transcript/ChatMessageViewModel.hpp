#pragma once

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <string>

namespace RuvoComponents {

/// The base of every transcript entry's view model: holds the entry's message and hands each different new version
/// to the subclass. Main thread only. The base is not observable; subclasses expose observed state and refresh it
/// in `messageDidChange`.
class ChatMessageViewModel {
public:
    explicit ChatMessageViewModel(ChatUIMessage message) : message_(std::move(message)) {}
    virtual ~ChatMessageViewModel() = default;
    ChatMessageViewModel(const ChatMessageViewModel&) = delete;
    ChatMessageViewModel& operator=(const ChatMessageViewModel&) = delete;

    [[nodiscard]] const ChatUIMessage& message() const { return message_; }
    /// Stores `message`; when it differs from the one held (identifier, contents or turn), calls
    /// `messageDidChange(false)`, which then sees the new message.
    void setMessage(ChatUIMessage message);

    /// The row identity in the transcript: the message's identifier.
    [[nodiscard]] const std::string& id() const { return message_.id(); }

    /// True takes the entry out of the transcript.
    [[nodiscard]] virtual bool isHidden() const { return false; }

protected:
    /// Refreshes the subclass's state from `message()`; ignores contents of another case.
    virtual void messageDidChange(bool isInitial) { (void)isInitial; }

private:
    ChatUIMessage message_;
};

} // namespace RuvoComponents
