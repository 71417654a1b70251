/*
 * Keeps one spelling per attribute key for the code that writes spans, here RHTracer::startSpan
 * and SpanHandle. The constants view string literals, so they stay valid for the whole run and can
 * be passed on freely.
 */
#pragma once

#include <string_view>

namespace RuvoHarness {

/// The attribute keys of harness and gateway spans.
struct SpanAttributes {
    SpanAttributes() = delete;

    static constexpr std::string_view turn = "query.turn";
    static constexpr std::string_view toolCount = "query.tool_count";
    // Bytes of the complete argument JSON, measured before the cap, so it can exceed the length of
    // the recorded arguments.
    static constexpr std::string_view toolInputSize = "tool.input_size_bytes";
    // Bytes of the complete result text: 20000 here means that 3616 bytes lie past the 16384-byte
    // cap.
    static constexpr std::string_view toolOutputSize = "tool.output_size_bytes";
    static constexpr std::string_view toolPermissionReason = "tool.permission.reason";
    static constexpr std::string_view apiAttempt = "api.attempt";
    static constexpr std::string_view apiMaxAttempts = "api.max_attempts";
    static constexpr std::string_view apiAuthRefreshed = "api.auth_refreshed";
    static constexpr std::string_view apiReasoningStrippedRetry = "api.reasoning_stripped_retry";
    static constexpr std::string_view apiEndpointPath = "api.endpoint_path";
    static constexpr std::string_view httpStatus = "http.status_code";
    static constexpr std::string_view compactionOriginalTokens = "compactor.original_tokens";
    static constexpr std::string_view compactionNewTokens = "compactor.new_tokens";
    static constexpr std::string_view genAiSystem = "gen_ai.system";
    // Absent when neither the caller nor the parent handle supplied a conversation.
    static constexpr std::string_view genAiConversationId = "gen_ai.conversation.id";
    // SpanHandle writes "execute_tool" for a tool call and "chat" for a model request unless the
    // caller names another operation.
    static constexpr std::string_view genAiOperationName = "gen_ai.operation.name";
    static constexpr std::string_view genAiRequestModel = "gen_ai.request.model";
    static constexpr std::string_view genAiRequestMaxTokens = "gen_ai.request.max_tokens";
    static constexpr std::string_view genAiResponseModel = "gen_ai.response.model";
    static constexpr std::string_view genAiResponseFinishReasons = "gen_ai.response.finish_reasons";
    static constexpr std::string_view genAiUsageInputTokens = "gen_ai.usage.input_tokens";
    static constexpr std::string_view genAiUsageOutputTokens = "gen_ai.usage.output_tokens";
    // Written only for a count above 0, so a missing key can simply mean zero.
    static constexpr std::string_view genAiUsageCacheReadTokens = "gen_ai.usage.cache_read_input_tokens";
    static constexpr std::string_view genAiUsageCacheWriteTokens = "gen_ai.usage.cache_creation_input_tokens";
    static constexpr std::string_view genAiToolName = "gen_ai.tool.name";
    static constexpr std::string_view genAiToolCallId = "gen_ai.tool.call.id";
    static constexpr std::string_view genAiToolCallArguments = "gen_ai.tool.call.arguments";
    static constexpr std::string_view genAiToolCallResult = "gen_ai.tool.call.result";
    // On tool spans, "cancelled" or the raw value of the failure kind; a successful result does
    // not set it.
    static constexpr std::string_view errorType = "error.type";
};

} // namespace RuvoHarness
