#pragma once

#include <string_view>

namespace RuvoHarness {

/// The names of the spans the harness and the gateway open.
struct SpanNames {
    SpanNames() = delete;

    static constexpr std::string_view submitMessage = "query.submit_message";
    static constexpr std::string_view continuePending = "query.continue_pending";
    static constexpr std::string_view compactConversation = "query.compact";
    static constexpr std::string_view runTools = "query.run_tools";
    /// The span of one tool execution is this, one space and the tool's name.
    static constexpr std::string_view executeTool = "execute_tool";
    static constexpr std::string_view checkPermission = "tool.check_permission";
    static constexpr std::string_view compact = "compactor.compact";
    static constexpr std::string_view crop = "compactor.crop";
    static constexpr std::string_view apiStreamMessage = "api.stream_message";
    static constexpr std::string_view apiStreamAttempt = "api.stream_attempt";
};

} // namespace RuvoHarness
