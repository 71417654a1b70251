#pragma once

#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>
#include <RuvoComponents/Transcript/ChatTrackerType.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <vector>

namespace RuvoComponents {

/// A file the assistant produced, shown as a summary card. Messages of another case leave the list as it is.
/// Main thread only. Writing an equal list notifies no observer.
class RuvoFileOutputMessageViewModel final : public ChatMessageViewModel {
public:
    using ChatID = ChatTrackerType::ChatID;

    RuvoFileOutputMessageViewModel(ChatUIMessage message, ChatID chatID);

    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<URL>>& fileURLs() const { return fileURLs_; }
    void setFileURLs(std::vector<URL> urls);
    [[nodiscard]] const ChatID& chatID() const { return chatID_; }

protected:
    void messageDidChange(bool isInitial) override;

private:
    void apply();

    Platform::Concurrency::Observed<std::vector<URL>> fileURLs_;
    ChatID chatID_;
};

} // namespace RuvoComponents
