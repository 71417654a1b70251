#pragma once

#include <Platform/Concurrency/TaskLocal.hpp>

#include <optional>
#include <string>

namespace RuvoLoggingCore {

/// The log's per-task context: the identifier of the turn the current task works for. Tasks started inside a bound
/// body (child and unstructured tasks) see it; detached tasks and work posted to queues do not.
struct LogContext {
    /// The current task's turn identifier, or none.
    [[nodiscard]] static std::optional<std::string> turn();

    /// The handle to bind a turn identifier for a body of work: `LogContext::turnLocal().withValue("42", body)`.
    [[nodiscard]] static const Platform::Concurrency::TaskLocal<std::optional<std::string>>& turnLocal();
};

} // namespace RuvoLoggingCore
