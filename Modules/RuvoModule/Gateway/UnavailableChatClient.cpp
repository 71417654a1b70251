/*
 * Hands back a stream already finished with an error, so the failure reaches the caller through
 * the stream rather than as an exception from the call.
 */
#include <RuvoModule/Gateway/UnavailableChatClient.hpp>

#include <RuvoHarness/Model/APIError.hpp>

namespace RuvoModule {

Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
UnavailableChatClient::streamMessage(RuvoHarness::APIMessageRequest /*request*/) {
    auto parts = Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>::makeStream();
    parts.continuation.finish(RuvoHarness::APIError::requestFailed("The chat has no model client"));
    return std::move(parts.stream);
}

} // namespace RuvoModule
