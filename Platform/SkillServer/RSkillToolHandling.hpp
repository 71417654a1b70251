#pragma once

#include <Platform/SkillServer/ToolCallContext.hpp>
#include <Platform/SkillServer/ToolCallOutcome.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace Platform::SkillServer {

/// What answers the tool calls of the server loop. Each call runs on its own task and blocks there.
class RSkillToolHandling {
public:
    virtual ~RSkillToolHandling() = default;

    /// One outcome per call, never thrown. `arguments` are the raw JSON bytes the agent sent.
    [[nodiscard]] virtual ToolCallOutcome handle(const std::string& toolName, std::string_view arguments,
                                                 const ToolCallContext& context) const = 0;
    /// The handling's revision pair, reported to the server loop.
    [[nodiscard]] virtual std::pair<int, int> handlingVersion() const = 0;

    /// Asked when the agent host has gone while calls still run: whether the work behind them still answers
    /// within `seconds`, or, while it is still starting, within the time its start is given. Calls of work that
    /// answers are awaited; otherwise the server ends. Asked on a task of its own, which is cancelled when the
    /// answer is no longer needed. Handling that starts no work of its own always answers.
    [[nodiscard]] virtual bool workAnswers(double /*seconds*/) const { return true; }
    /// The server ends: ends the work the handling started (its processes), giving it `seconds` to go by itself,
    /// without waiting for the calls, which then end at once.
    virtual void endWork(double /*seconds*/) const {}
};

} // namespace Platform::SkillServer
