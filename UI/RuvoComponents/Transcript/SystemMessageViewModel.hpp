#pragma once

#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>

#include <Platform/Concurrency/Observation.hpp>

namespace RuvoComponents {

/// A system line of the transcript. Its one kind never changes, whatever later versions of the message hold.
/// Main thread only.
class SystemMessageViewModel final : public ChatMessageViewModel {
public:
    using Kind = SystemChatMessageContents::Kind;

    explicit SystemMessageViewModel(ChatUIMessage message) : ChatMessageViewModel(std::move(message)) {}

    [[nodiscard]] const Platform::Concurrency::Observed<Kind>& kind() const { return kind_; }

private:
    Platform::Concurrency::Observed<Kind> kind_{Kind::memorySaved};
};

} // namespace RuvoComponents
