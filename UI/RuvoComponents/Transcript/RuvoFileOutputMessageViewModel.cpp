#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

namespace RuvoComponents {

RuvoFileOutputMessageViewModel::RuvoFileOutputMessageViewModel(ChatUIMessage message, ChatID chatID)
    : ChatMessageViewModel(std::move(message)), chatID_(std::move(chatID)) {
    apply();
}

void RuvoFileOutputMessageViewModel::setFileURLs(std::vector<URL> urls) {
    RuvoUIExtensions::setNewValueIfChanged(std::move(urls), fileURLs_);
}

void RuvoFileOutputMessageViewModel::messageDidChange(bool) {
    apply();
}

void RuvoFileOutputMessageViewModel::apply() {
    if (const auto contents = message().contents().ruvoFileMessage()) {
        setFileURLs({contents->fileURL()});
    }
}

} // namespace RuvoComponents
