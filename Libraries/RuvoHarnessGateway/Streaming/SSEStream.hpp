#pragma once

#include <RuvoHarnessGateway/Streaming/SSEEvent.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <optional>
#include <string>

namespace RuvoHarnessGateway {

/// An opened event stream: the provider's request identifier ("x-request-id") and the events in arrival order,
/// ending with the body or failing with the transport's error.
struct SSEStream {
    std::optional<std::string> requestID;
    Platform::Concurrency::AsyncThrowingStream<SSEEvent> events;
};

} // namespace RuvoHarnessGateway
