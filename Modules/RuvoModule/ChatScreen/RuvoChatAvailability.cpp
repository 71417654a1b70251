/*
 * Keeps a setting read through a callback as an observable value, refreshed on request.
 */
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

namespace RuvoModule {

// Calls the member, as the parameter is already moved from; this needs `readsShowsReplyFeedback_`
// declared before `showsReplyFeedback_`.
RuvoChatAvailability::RuvoChatAvailability(std::function<bool()> readsShowsReplyFeedback)
    : readsShowsReplyFeedback_(std::move(readsShowsReplyFeedback)), showsReplyFeedback_(readsShowsReplyFeedback_()) {}

void RuvoChatAvailability::refresh() {
    RuvoUIExtensions::setNewValueIfChanged(readsShowsReplyFeedback_(), showsReplyFeedback_);
}

} // namespace RuvoModule
