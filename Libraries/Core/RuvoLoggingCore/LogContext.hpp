#pragma once

#include <Platform/Concurrency/TaskLocal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace RuvoLoggingCore {

/// The handle of the task-local turn identifier. A bound identifier is seen by the tasks started inside the body
/// (child, group and unstructured tasks), not by detached tasks nor by work posted to queues.
class TurnLocal {
public:
    /// Runs `body` with `turn` bound; none leaves the body outside any turn.
    template <typename Body> decltype(auto) withValue(std::optional<std::string> turn, Body&& body) const {
        auto bound = turn ? std::make_shared<const std::string>(std::move(*turn)) : nullptr;
        return value_.withValue(std::move(bound), std::forward<Body>(body));
    }

    /// The current task's turn identifier, or none.
    [[nodiscard]] std::optional<std::string> get() const;
    /// The same without copying the text, for the logger's per-line read; null outside a turn.
    [[nodiscard]] std::shared_ptr<const std::string> shared() const { return value_.get(); }

private:
    Platform::Concurrency::TaskLocal<std::shared_ptr<const std::string>> value_{nullptr};
};

/// The log's per-task context: the identifier of the turn the current task works for.
struct LogContext {
    /// The current task's turn identifier, or none.
    [[nodiscard]] static std::optional<std::string> turn();

    /// The handle to bind a turn identifier for a body of work: `LogContext::turnLocal().withValue("42", body)`.
    [[nodiscard]] static const TurnLocal& turnLocal();
};

} // namespace RuvoLoggingCore
