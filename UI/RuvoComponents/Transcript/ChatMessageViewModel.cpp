/*
 * Replaces an entry's message on the main thread and notifies the subclass only of a real
 * difference.
 */
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <Platform/Concurrency/MainActor.hpp>

namespace RuvoComponents {

void ChatMessageViewModel::setMessage(ChatUIMessage message) {
    Platform::Concurrency::MainActor::assertIsolated("ChatMessageViewModel::setMessage");
    // Swapped before the comparison so that the hook reads the new message.
    const ChatUIMessage previous = std::exchange(message_, std::move(message));
    if (previous == message_) {
        return;
    }
    messageDidChange(false);
}

} // namespace RuvoComponents
