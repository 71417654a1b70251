/*
 * Checks that telemetry records compare by value, down to the order of a list and an absent or
 * present optional, and that a reporter can take them from two threads. The builders return fixed,
 * mostly empty records, so a test changes a field or two and compares the result with a fresh one.
 * The recording reporter collects records under a mutex, and the last test reads them after its
 * producer thread has joined.
 */
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

using namespace RuvoDomain;
using Record = AgentTelemetryRecord;
using Platform::Foundation::Date;

namespace {

const auto turnID = Record::TurnID(*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
const auto session = TelemetrySessionID(*UUID::parse("0B5E7A3C-1D2F-4A6B-8C9D-0E1F2A3B4C5D"));

// The result of `make` is dereferenced unchecked, so pass text that it accepts.
TelemetryToken token(const char* text) {
    return *TelemetryToken::make(text);
}

// The values go in by position, so a field added or moved in `Record::Turn` needs the same change
// here.
Record::Turn bareTurn() {
    return {Record::Scope{session, turnID},
            Date(0),
            0,
            TurnOutcome::completed,
            std::nullopt,
            std::nullopt,
            0,
            0,
            std::nullopt,
            std::nullopt,
            0,
            0,
            0,
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

Record::ToolCall toolCall(std::vector<TelemetryToken> keys) {
    return {std::nullopt,
            Date(10),
            1.5,
            TelemetryToolName::sparrowick(token("scan_junk")),
            ToolCallOutcome::success,
            12,
            std::nullopt,
            std::nullopt,
            std::move(keys),
            false};
}

Record::ModelCall modelCall() {
    return {std::nullopt,
            Date(10),
            1.5,
            false,
            TelemetryModelName::make("anthropic/claude-sonnet-5-5"),
            std::nullopt,
            1,
            2,
            0,
            0,
            1,
            std::nullopt,
            false};
}

TEST(AgentTelemetryRecord, EqualityIsFieldByFieldAndCaseByCase) {
    EXPECT_EQ(Record(bareTurn()), Record(bareTurn()));
    auto withError = bareTurn();
    withError.outcome = TurnOutcome::failed;
    withError.errorClass = TurnErrorClass::network;
    EXPECT_NE(Record(withError), Record(bareTurn()));
    auto withoutScopeTurn = bareTurn();
    withoutScopeTurn.scope.turn = Record::TurnID(UUID());
    EXPECT_NE(withoutScopeTurn, bareTurn());

    EXPECT_EQ(toolCall({token("path"), token("depth")}), toolCall({token("path"), token("depth")}));
    // Order counts: the same two keys the other way round make a different call.
    EXPECT_NE(toolCall({token("path"), token("depth")}), toolCall({token("depth"), token("path")}));
    // Both records begin with the same three values (nothing, `Date(10)`, 1.5), yet different
    // cases never compare equal here.
    EXPECT_NE(Record(modelCall()), Record(toolCall({})));
    EXPECT_EQ(Record(toolCall({})).kind(), Record::Case::toolCall);

    const Record::ReplyRated anonymous{std::nullopt, turnID, Date(3), ReplyFeedback::down(std::nullopt)};
    const Record::ReplyRated inSession{session, turnID, Date(3), ReplyFeedback::down(std::nullopt)};
    EXPECT_NE(anonymous, inSession);
    EXPECT_NE(anonymous,
              (Record::ReplyRated{std::nullopt, turnID, Date(3), ReplyFeedback::down(ReplyFeedbackReason::slow)}));

    const Record::CardAnswered answered{turnID, Date(4), ConfirmationCard::Kind::options, CardAnswer::confirmed, 2};
    EXPECT_NE(answered,
              (Record::CardAnswered{turnID, Date(4), ConfirmationCard::Kind::cleanup, CardAnswer::confirmed, 2}));
    const Record::CleanFinished finished{
        turnID, Date(5), CleanResult::partlyCleaned, cleanModule("junkCleanup"), 9.0, 1 << 20, 2, false};
    EXPECT_EQ(finished.module, CleanModule::junkCleanup);
    EXPECT_NE(Record(finished), Record(answered));
}

class RecordingReporter final : public AgentTelemetryReporting {
public:
    // Being `noexcept`, this ends the process if `push_back` cannot allocate.
    void report(AgentTelemetryRecord record) noexcept override {
        const std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
    }
    // Returns a copy made under the lock, so the caller can walk it without holding the mutex.
    std::vector<AgentTelemetryRecord> records() {
        const std::lock_guard lock(mutex_);
        return records_;
    }

private:
    std::mutex mutex_;
    std::vector<AgentTelemetryRecord> records_; // guarded by mutex_
};

TEST(AgentTelemetryReporting, RecordsTravelByValueFromAnyThread) {
    RecordingReporter reporter;
    AgentTelemetryReporting& port = reporter;
    {
        auto compaction = Record::Compaction{std::nullopt, Date(1), 0.5, CompactionMethod::summarize, 900, 300};
        // The thread takes its own copy of the record. The `jthread` joins at the closing brace,
        // so both reports are in before `records()` is called.
        std::jthread producer([&port, compaction] { port.report(compaction); });
        port.report(bareTurn());
    }
    const auto records = reporter.records();
    ASSERT_EQ(records.size(), 2u);
    // Either thread may report first, so the record is counted rather than looked up at a fixed
    // position.
    EXPECT_EQ(std::count(records.begin(), records.end(), Record(bareTurn())), 1);
}

} // namespace
