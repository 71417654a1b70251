/*
 * Times the making of 20,000 mail rows together with one read of each row's search text and sort
 * keys. The mails are prepared once before the loop, and each iteration builds all rows first and
 * then reads them in a second pass. One run over the budget ends the benchmark with an error.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>

#include <MailFixtures.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using InboxSweepModuleDomain::Mail;

// Rows of one large mailbox as the container makes them, then what sorting and search read of every row. The
// budget holds only while a row leaves its details item, change subject and texts unmade until asked.
void BM_MakeTwentyThousandMailRowsAndReadTheirKeys(benchmark::State& state) {
    constexpr int count = 20'000;
    constexpr double budgetSeconds = 0.040;
    std::vector<Mail> mails;
    mails.reserve(count);
    for (int index = 0; index < count; ++index) {
        auto id = std::to_string(index);
        // Puts the letter in front of the number in place, so index 42 becomes m42.
        id.insert(0, 1, 'm');
        auto builder = InboxSweepModuleDomain::Fixtures::mail(std::move(id))
                           .from("sender" + std::to_string(index % 700) + "@example.com")
                           .withSubject("Weekly digest number " + std::to_string(index))
                           .at(700'000'000.0 + index)
                           .sized(1'000 + index);
        builder.displayName = "Sender " + std::to_string(index % 700);
        mails.push_back(builder);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The rows are released when the iteration ends, after the elapsed time has been taken.
        // Destroying them counts in the library's figure but not against the budget.
        std::vector<std::shared_ptr<MailNode>> rows;
        rows.reserve(count);
        for (const auto& mail : mails) {
            rows.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
        }
        for (const auto& row : rows) {
            benchmark::DoNotOptimize(row->searchableDescription());
            benchmark::DoNotOptimize(row->sortName());
            benchmark::DoNotOptimize(row->sortDate());
            benchmark::DoNotOptimize(row->sortSize());
            benchmark::DoNotOptimize(row->sortItemsCount());
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 40 ms budget");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MakeTwentyThousandMailRowsAndReadTheirKeys)->Unit(benchmark::kMillisecond);

} // namespace
