#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace CleanupLinkCore {

/// What a client transport's `connect` reached.
enum class ConnectedWorker {
    /// A new worker, opened by this very call.
    started,
    /// A running worker that has not sent a frame on its current channel yet.
    silent,
    /// A running worker that has sent at least one frame on its current channel.
    answered,
};

/// True for `started` and `silent`: the client waits longer for a new worker's hello.
[[nodiscard]] constexpr bool isNew(ConnectedWorker worker) noexcept {
    return worker != ConnectedWorker::answered;
}

constexpr auto rawValues(ConnectedWorker) {
    return std::to_array<std::pair<ConnectedWorker, std::string_view>>({
        {ConnectedWorker::started, "started"},
        {ConnectedWorker::silent, "silent"},
        {ConnectedWorker::answered, "answered"},
    });
}

} // namespace CleanupLinkCore
