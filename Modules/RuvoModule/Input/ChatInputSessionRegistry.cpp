/*
 * Looks up a chat's input session and builds it on a miss, passing on the shared store and clock.
 */
#include <RuvoModule/Input/ChatInputSessionRegistry.hpp>

namespace RuvoModule {

// The reference points into the map: adding other chats leaves it valid, but `forget` for this
// chat does not.
const std::shared_ptr<DynamicInputViewModel>& ChatInputSessionRegistry::session(const ChatID& chatID) {
    auto found = sessions_.find(chatID);
    if (found == sessions_.end()) {
        found = sessions_
                    .emplace(chatID, DynamicInputViewModel::make(store_, chatID,
                                                                 Platform::Concurrency::Duration::milliseconds(
                                                                     borderAnimationDelayMilliseconds),
                                                                 clock_))
                    .first;
    }
    return found->second;
}

} // namespace RuvoModule
