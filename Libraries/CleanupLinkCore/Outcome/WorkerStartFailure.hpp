#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace CleanupLinkCore {

/// Why no worker was reached for a call.
enum class WorkerStartFailure {
    /// Creating the socket pair for a new worker failed.
    socketPairFailed,
    /// Starting the worker failed (the in-memory transport: its server is not started, not listening, or taken).
    spawnFailed,
    /// The started process failed the peer check and was ended.
    codeCheckFailed,
    /// Encoding or sending the hello failed.
    helloNotSent,
    /// The connection ended before the worker greeted.
    lostBeforeHello,
};

constexpr auto rawValues(WorkerStartFailure) {
    return std::to_array<std::pair<WorkerStartFailure, std::string_view>>({
        {WorkerStartFailure::socketPairFailed, "socketPairFailed"},
        {WorkerStartFailure::spawnFailed, "spawnFailed"},
        {WorkerStartFailure::codeCheckFailed, "codeCheckFailed"},
        {WorkerStartFailure::helloNotSent, "helloNotSent"},
        {WorkerStartFailure::lostBeforeHello, "lostBeforeHello"},
    });
}

/// The case name, as log lines show it ("codeCheckFailed").
[[nodiscard]] constexpr std::string_view caseName(WorkerStartFailure failure) {
    for (const auto& [candidate, name] : rawValues(failure)) {
        if (candidate == failure) {
            return name;
        }
    }
    return {};
}

} // namespace CleanupLinkCore
