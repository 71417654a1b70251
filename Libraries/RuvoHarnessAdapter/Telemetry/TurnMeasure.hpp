#pragma once

#include <RuvoHarnessAdapter/Telemetry/HarnessTelemetryCollector.hpp>

#include <RuvoDomain/Turn/ChatRequestSource.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace RuvoHarnessAdapter {

/// The running tally of the turn in progress, kept by the chat use case when telemetry is configured and turned
/// into the turn's record at its end. Lengths are counted in user-perceived characters.
class TurnMeasure {
public:
    using Now = std::function<Platform::Foundation::Date()>;
    using Record = RuvoDomain::AgentTelemetryRecord;

    /// Starts the tally now, for a query of `queryText`.
    TurnMeasure(std::string_view queryText, const std::optional<std::string>& workflow,
                std::optional<RuvoDomain::ChatRequestSource> source, Now now = Platform::Foundation::Date::now);

    /// A streamed piece of assistant text.
    void noteText(std::string_view text);
    /// A tool call started; a call whose name and input equal the previous call's is marked a repeat.
    void noteToolStart(const std::string& id, const std::string& name, const RuvoHarness::JSONValue::Object& input);
    /// What the call's result says, for the collector; clears the call's repeat mark.
    [[nodiscard]] HarnessTelemetryCollector::ToolCompletion completion(const RuvoHarness::ToolResultBlock& result,
                                                                       const std::string& callID);
    /// A completed assistant message; its last turn seal may end the turn's outcome.
    void noteMessage(const RuvoHarness::ConversationMessage& message);

    /// The turn record as of now.
    [[nodiscard]] Record::Turn turnRecord(Record::Scope scope, std::int64_t index,
                                          std::optional<std::int64_t> contextTokens,
                                          std::optional<std::int64_t> contextWindow,
                                          std::optional<RuvoDomain::TelemetryToken> promptVersion) const;

    Platform::Foundation::Date startedAt;
    std::int64_t promptLength;
    std::optional<RuvoDomain::TelemetryToken> workflow;
    std::optional<RuvoDomain::ChatRequestSource> source;
    /// Set from the turn seals here and by the use case's own stop and error handling.
    RuvoDomain::TurnOutcome outcome = RuvoDomain::TurnOutcome::completed;
    std::optional<RuvoDomain::TurnErrorClass> errorClass;
    std::int64_t toolCalls = 0;
    std::int64_t modelCalls = 0;
    std::int64_t replyLength = 0;
    std::optional<Platform::Foundation::Date> firstTextAt;

private:
    Now now_;
    /// The latest call's name, NUL and its input as JSON with sorted keys.
    std::optional<std::string> lastCall_;
    /// Calls that repeated their predecessor, until their completion.
    std::unordered_set<std::string> repeats_;
};

} // namespace RuvoHarnessAdapter
