#pragma once

#include <RuvoHarness/Model/APIMessageRequest.hpp>
#include <RuvoHarness/Model/APIStreamEvent.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

namespace RuvoHarness {

/// A model-provider client: what the query engine calls for every model call.
class APIClient {
public:
    virtual ~APIClient() = default;

    /// Starts the call and returns at once, never throwing: every outcome arrives through the stream. The stream
    /// carries any number of text deltas and retries, then one complete message, then finishes; a failed call ends
    /// it with an `APIClientError`. The events come from a task of the client's own, which the client cancels when
    /// the stream is terminated, whether by its end or by its consumer stopping, being cancelled or dropping it.
    [[nodiscard]] virtual Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>
    streamMessage(APIMessageRequest request) = 0;
};

} // namespace RuvoHarness
