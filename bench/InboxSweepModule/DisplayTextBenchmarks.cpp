#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace InboxSweepModule;

// The row texts of one results screen of 10,000 mails and as many unread badges. The budget holds only while the
// formatters are made once: made per call they cost several times as much.
void BM_RowTextsOfTenThousandMails(benchmark::State& state) {
    constexpr int mails = 10'000;
    constexpr double budgetSeconds = 0.050;
    const auto reference = Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < mails; ++index) {
            const auto date = reference.addingTimeInterval(-86'400.0 * (index % 900));
            benchmark::DoNotOptimize(dateLabel(date, reference));
            benchmark::DoNotOptimize(sizeAndAttachmentsText(1'000 + std::int64_t{index} * 977, index % 4));
            benchmark::DoNotOptimize(compactCountText(1 + std::int64_t{index} * 3));
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 50 ms budget: is a formatter made per call?");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * mails);
}
BENCHMARK(BM_RowTextsOfTenThousandMails)->Unit(benchmark::kMillisecond);

} // namespace
