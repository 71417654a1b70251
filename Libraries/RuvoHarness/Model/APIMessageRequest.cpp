/*
 * Removes reasoning on a full copy, so the original request stays intact and a message of
 * reasoning alone remains with empty content.
 */
#include <RuvoHarness/Model/APIMessageRequest.hpp>

#include <algorithm>

namespace RuvoHarness {

APIMessageRequest APIMessageRequest::strippingReasoning() const {
    APIMessageRequest copy = *this;
    for (ConversationMessage& message : copy.messages) {
        std::erase_if(message.content, [](const ContentBlock& block) { return block.isReasoning(); });
    }
    return copy;
}

} // namespace RuvoHarness
