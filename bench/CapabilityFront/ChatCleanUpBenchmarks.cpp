#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>
#include <CapabilityFront/Cleanup/ChatCleanUpHandler.hpp>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Platform::Foundation::Date;

/// An engine whose clean reports `values` progress values and frees one byte; everything else is refused.
class ProgressingPort final : public CleanupTreePort {
public:
    using CleanupTreePort::clean;
    using CleanupTreePort::level;
    using CleanupTreePort::scan;

    explicit ProgressingPort(int values) : values_(values) {}

    Result<CleanupTreeScan> scan(const Categories&, CleanupTreeItems, const CleanupTreeFilters&,
                                 const ProgressSink&) override {
        return refused();
    }
    Result<CleanupTreeLevel> level(const std::string&, const std::optional<std::string>&) override { return refused(); }
    Result<CleanupTreeScan> select(const std::string&, const std::vector<std::string>&,
                                   const std::vector<std::string>&) override {
        return refused();
    }
    Result<CleanupTreeScan> selectRecommended(const std::string&) override { return refused(); }
    Result<CleanupTreeScan> scan(const std::string&) override { return refused(); }
    Result<CleanupTreeSelection> selection(const std::string&) override { return refused(); }
    Result<CleanupScanReport> scanReport(const std::string& scanID, const std::optional<CleanupTreeFilter>&,
                                         CleanupTreeView) override {
        CleanupScanReport report;
        report.scan.scanID = scanID;
        report.selectionVersion = "v1";
        report.cleanableUntil = Date::fromTimeIntervalSince1970(4'000'000'000);
        report.cardNow.buttons = {CleanupCardNow::Button::confirm};
        return report;
    }
    Result<CleanupTreeCleanResult> clean(const std::string& scanID, const std::string&,
                                         const ProgressSink& progress) override {
        for (int value = 0; value < values_; ++value) {
            progress(CapabilityProgress(static_cast<double>(value) / values_, "cleaning"));
        }
        CleanupTreeCleanResult result;
        result.scanID = scanID;
        result.freed = 1;
        result.outcomes = {{"Part", CleanupTreeCleanResult::Outcome::Status::succeeded, 1, 0, 0}};
        return result;
    }

private:
    static std::unexpected<CapabilityFailure> refused() { return std::unexpected(CapabilityFailure::busy()); }
    const int values_;
};

/// Confirms at once and counts the progress reports that reach it.
class CountingCard final : public CleanupConfirmationPort {
public:
    using CleanupConfirmationPort::applyFinished;
    using CleanupConfirmationPort::showCard;

    CleanupConfirmation showCard(const std::string&, const std::optional<CleanupTreeFilter>&, CleanupTreeView,
                                 bool) override {
        return CleanupConfirmation::confirmed("v1");
    }
    void progress(const std::string&, double) override { received.fetch_add(1, std::memory_order_release); }
    void applyFinished(const std::string&, std::optional<std::int64_t>, const std::vector<std::string>&) override {}

    std::atomic<std::int64_t> received{0};
};

/// One confirmed clean through the chat handler, timed until every progress value has reached the call's sink and
/// the card.
void cleanReportingProgress(benchmark::State& state) {
    const auto values = static_cast<int>(state.range(0));
    const auto card = std::make_shared<CountingCard>();
    const SizeFormat sizes([](std::int64_t bytes) { return std::to_string(bytes) + " B"; });
    const ChatCleanUpHandler handler(
        std::make_shared<ProgressingPort>(values),
        CleanupHostProfile::inAppChat(card, CleanupToolNames{""}, nullptr, std::nullopt, sizes, nullptr), nullptr);
    const CapabilityInvocation invocation{
        Platform::Foundation::UUID::random(), CapabilityID::cleanUp, {}, CapabilityCaller::inAppAssistant};
    const auto arguments = CapabilityArgumentsAccess::make({{"scan_id", CapabilityJSON("bench")}});
    std::int64_t sunk = 0;
    const CapabilityHandling::Progress sink = [&sunk](const CapabilityProgress&) { ++sunk; };
    std::int64_t expected = 0;
    for (auto _ : state) {
        auto result = handler.handle(invocation, arguments, sink);
        benchmark::DoNotOptimize(result);
        expected += values;
        while (card->received.load(std::memory_order_acquire) < expected) {
        }
    }
    if (sunk != expected) {
        state.SkipWithError("progress lost on the way to the sink");
    }
    state.counters["values"] = values;
}
BENCHMARK(cleanReportingProgress)->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
