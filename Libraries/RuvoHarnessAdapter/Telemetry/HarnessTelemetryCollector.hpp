#pragma once

#include <RuvoHarnessAdapter/Telemetry/HarnessSpanSnapshot.hpp>

#include <RuvoDomain/Telemetry/AgentTelemetryRecord.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace RuvoHarnessAdapter {

/// Turns ended harness spans and the chat use cases' turn reports into agent telemetry records. Pairs a tool's span
/// with its completion in either order, counts the attempts of each model request and holds compaction spans until
/// their meaning is known. One instance serves every chat; every operation may run on any thread at any time, and
/// records leave through the reporter on the calling thread after the lock is released.
class HarnessTelemetryCollector {
public:
    using Now = std::function<Platform::Foundation::Date()>;
    using Record = RuvoDomain::AgentTelemetryRecord;

    /// How tool names are classified.
    struct ToolVocabulary {
        /// A name beginning with it is one of the host cleaner's tools.
        std::string sparrowickPrefix;
        /// The assistant's own tools.
        std::unordered_set<std::string> ownTools;
    };

    /// What the chat use case learnt from a tool's result.
    struct ToolCompletion {
        RuvoDomain::ToolCallOutcome outcome;
        std::optional<RuvoDomain::TelemetryToken> reason;
        std::vector<RuvoDomain::TelemetryToken> argumentKeys;
        bool repeatsPrevious = false;
        friend bool operator==(const ToolCompletion&, const ToolCompletion&) = default;
    };

    /// `now` dates the completions and summaries without an end.
    HarnessTelemetryCollector(std::shared_ptr<RuvoDomain::AgentTelemetryReporting> reporter, ToolVocabulary tools,
                              Now now = Platform::Foundation::Date::now);
    HarnessTelemetryCollector(const HarnessTelemetryCollector&) = delete;
    HarnessTelemetryCollector& operator=(const HarnessTelemetryCollector&) = delete;

    /// Reports at most one record: a model call, or a tool call whose completion came first or that cannot wait.
    void consume(const HarnessSpanSnapshot& span);
    /// Opens the conversation's turn, dropping whatever a turn still open there held.
    void beginTurn(const std::string& conversationID, Record::Scope scope);
    /// Reports the paired record when the call's span has ended; otherwise keeps the completion for it.
    void recordToolCompletion(const std::string& conversationID, const std::string& callID, const std::string& tool,
                              ToolCompletion completion);
    /// Reports one summarize record, timed by the summary in progress when there is one.
    void recordSummaryCompaction(const std::string& conversationID, std::int64_t tokensBefore,
                                 std::int64_t tokensAfter);
    /// Reports what the turn left unpaired, its prune and crop, then `turn`, also without an open turn.
    void finishTurn(const std::string& conversationID, Record::Turn turn);

private:
    struct ReportedCompletion {
        std::string tool;
        ToolCompletion completion;
        Platform::Foundation::Date at;
        /// Arrival order within the turn, which breaks ties at turn end.
        std::uint64_t sequence;
    };
    struct EndedToolSpan {
        HarnessSpanSnapshot span;
        std::uint64_t sequence;
    };
    struct SummaryInProgress {
        Platform::Foundation::Date startedAt;
        std::optional<Platform::Foundation::Date> callEndedAt;
    };
    struct OpenTurn {
        Record::Scope scope;
        std::unordered_map<std::string, EndedToolSpan> endedToolSpans;
        std::unordered_map<std::string, ReportedCompletion> reportedCompletions;
        std::optional<HarnessSpanSnapshot> lastPrune;
        std::optional<HarnessSpanSnapshot> lastRequestCrop;
        std::optional<SummaryInProgress> summary;
        std::uint64_t arrivals = 0;
    };
    struct Attempts {
        std::int64_t count = 0;
        std::optional<std::int64_t> lastFailureStatus;
    };
    struct State {
        std::unordered_map<std::string, OpenTurn> turns;
        std::unordered_map<std::string, Attempts> attempts;
    };

    [[nodiscard]] std::optional<Record> consumeLocked(const HarnessSpanSnapshot& span);
    [[nodiscard]] RuvoDomain::TelemetryToolName toolName(const std::string& name) const;
    [[nodiscard]] Record::ToolCall spanToolCall(const HarnessSpanSnapshot& span,
                                                std::optional<Record::Scope> scope) const;
    void report(std::vector<Record> records) const;

    const std::shared_ptr<RuvoDomain::AgentTelemetryReporting> reporter_;
    const ToolVocabulary tools_;
    const Now now_;

    std::mutex mutex_;
    State state_; // guarded by mutex_
};

} // namespace RuvoHarnessAdapter
