#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace InboxSweepModule;

// The row texts of one results screen of 10,000 mails over 900 days and as many unread badges. The budget holds
// only while the formatters are made once (made per call they cost several times as much) and the date texts are
// kept by day: the dates' formatting and years took over half of it.
void BM_RowTextsOfTenThousandMails(benchmark::State& state) {
    constexpr int mails = 10'000;
    constexpr double budgetSeconds = 0.050;
    const auto reference = Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);
    // The shared formatters and the string tables are made at their first use, once a process.
    benchmark::DoNotOptimize(dateLabel(reference, reference));
    benchmark::DoNotOptimize(sizeAndAttachmentsText(1'000, 1));
    benchmark::DoNotOptimize(compactCountText(1'500));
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
            // The library keeps the pointer, not a copy.
            static std::string message;
            message = "over the 50 ms budget: " + std::to_string(elapsed.count() * 1e3) + " ms";
            state.SkipWithError(message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * mails);
}
BENCHMARK(BM_RowTextsOfTenThousandMails)->Unit(benchmark::kMillisecond);

} // namespace
