/*
 * Supplies what tests of a cleanup task need: a clock with predictable readings and a fixture that
 * wires fakes and recorders into the task's settings. A test adjusts the fakes, obtains a task
 * from the fixture, runs it, and then reads the recorded batches, events, log messages and
 * telemetry. The settings hold callbacks that write back into the fixture, so it must stay in
 * place and outlive the tasks it made.
 */
#pragma once

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskFactory.hpp>
#include <InboxSweepModule/Common/Sources/NFR/InboxSweepModuleNFRService.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>
#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRService.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace InboxSweepModule::Testing {

/// A clock that moves one second forward on every read, so each span the run measures is a whole number of reads.
class SteppingClock final : public Platform::Concurrency::Clock {
public:
    // The counter is raised before use, so the first read gives 1 s and the second 2 s. A span
    // between two neighbouring reads is 1 s, and one further read in between makes it 2 s. Adding
    // or removing a clock read in the measured code therefore changes the spans that tests expect.
    [[nodiscard]] Instant now() const override {
        return Instant{Platform::Concurrency::Duration::seconds(static_cast<std::int64_t>(++reads_))};
    }

private:
    // Returns at once and does not move the time, so a wait on this clock cannot block a test.
    void waitUntil(Instant, std::optional<Platform::Concurrency::Duration>) const override {}
    // Mutable because now() is const yet advances the count, and atomic so that reads from several
    // threads each get their own instant.
    mutable std::atomic<std::int64_t> reads_ = 0;
};

inline const InboxSweepModuleDomain::EmailAccount cleanupAccount{"me@example.com", Platform::Foundation::Date(1'000)};

/// The collaborators of a cleanup task: fake performer and storage, a recording log, the feature's telemetry
/// service over a recording host service, and the callbacks' records.
struct CleanupTaskFixture {
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailActionPerformer> performer =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailActionPerformer>();
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailStorage> storage =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailStorage>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<Platform::NFRTelemetry::Testing::RecordingNFRService> hostTelemetry =
        std::make_shared<Platform::NFRTelemetry::Testing::RecordingNFRService>();
    // Built from hostTelemetry and log, which must stay declared above it because members are
    // initialised in declaration order. It gets a manual clock of its own, so its time readings do
    // not use up steps of the clock below and shift the task's spans. The fixed date keeps its
    // events repeatable.
    std::shared_ptr<InboxSweepModuleNFRService> nfr = std::make_shared<InboxSweepModuleNFRService>(
        hostTelemetry, std::make_shared<Platform::NFRTelemetry::ModuleTelemetryFactoryProvider>([] {
            return Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);
        }),
        std::make_shared<Platform::Concurrency::ManualClock>(), log);
    std::shared_ptr<const Platform::Concurrency::Clock> clock = std::make_shared<SteppingClock>();
    // Batches are kept apart, one entry per callback, so a test can check how the mails were split
    // and not just which ones were processed.
    std::vector<std::vector<InboxSweepModuleDomain::MailID>> processedBatches;
    std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent> events;
    int eventDeliveries = 0;

    // The two lambdas capture this, so copying or moving the fixture would leave them writing into
    // the old object. Each call builds new settings around the same shared fakes, so several tasks
    // from one fixture record into the same place.
    [[nodiscard]] MailCleanupTaskSettings settings(CleanupBatchSizing sizing = CleanupBatchSizing::progressive()) {
        return MailCleanupTaskSettings{
            cleanupAccount,
            performer,
            storage,
            sizing,
            [this](const std::vector<InboxSweepModuleDomain::MailID>& ids) { processedBatches.push_back(ids); },
            [this](const std::vector<InboxSweepModuleDomain::EmailCleanupDomainEvent>& drained) {
                // Events are flattened into one list while deliveries are counted separately.
                // Deliveries of 3 and 1 events leave 4 events and a count of 2, and an empty
                // delivery raises the count alone.
                ++eventDeliveries;
                events.insert(events.end(), drained.begin(), drained.end());
            },
            nfr,
            clock,
            Platform::LogKit::LogCategory("email.cleanup", log),
        };
    }

    [[nodiscard]] std::shared_ptr<MailCleanupTask> task(InboxSweepModuleDomain::CleanupAction action,
                                                        InboxSweepModuleDomain::MailCategory category,
                                                        const std::vector<InboxSweepModuleDomain::Mail>& mails,
                                                        CleanupBatchSizing sizing = CleanupBatchSizing::progressive()) {
        // The factory lives only for this call, so the returned task must not depend on it
        // afterwards.
        MailCleanupTaskFactory factory(settings(sizing));
        return factory.makeTask(action, category, nodes(mails));
    }

    // Makes one node per mail in the given order, without dropping duplicates. An empty list gives
    // an empty result.
    [[nodiscard]] static std::vector<std::shared_ptr<MailNode>>
    nodes(const std::vector<InboxSweepModuleDomain::Mail>& mails) {
        std::vector<std::shared_ptr<MailNode>> made;
        for (const auto& mail : mails) {
            made.push_back(std::make_shared<MailNode>(mail, MailRowLayout::standalone));
        }
        return made;
    }

    /// The messages of the lines written, in order.
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            texts.push_back(line.message);
        }
        return texts;
    }

    /// Each telemetry event as its name, code and count.
    using Report = std::tuple<std::string, std::optional<std::int64_t>, std::optional<std::int64_t>>;
    // Reads from the host service, so it shows what the feature's service passed on and not merely
    // what the task asked of it. An absent code or count stays nullopt and remains distinct from
    // zero.
    [[nodiscard]] std::vector<Report> reports() const {
        std::vector<Report> named;
        for (const auto& event : hostTelemetry->events()) {
            named.emplace_back(event.name, event.code, event.count);
        }
        return named;
    }
};

} // namespace InboxSweepModule::Testing
