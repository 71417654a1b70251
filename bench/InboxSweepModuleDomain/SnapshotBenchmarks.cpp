#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Scan/MailboxSnapshot.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace InboxSweepModuleDomain;

void BM_AppendBatchesAndFollowACursor20k(benchmark::State& state) {
    std::vector<std::vector<Mail>> batches;
    for (int b = 0; b < 1'000; ++b) {
        std::vector<Mail> batch;
        for (int i = 0; i < 20; ++i) {
            batch.push_back(
                Fixtures::mail("m" + std::to_string(b * 20 + i)).from("sender" + std::to_string(i) + "@x.org").build());
        }
        batches.push_back(std::move(batch));
    }
    const EmailAccount account("me@x.org", Platform::Foundation::Date(0));
    for (auto _ : state) {
        MailboxSnapshot snapshot(account, ExcludedSenderDomains::dravixBrands());
        auto cursor = MailboxSnapshot::ReadCursor::start();
        std::size_t read = 0;
        for (const auto& batch : batches) {
            snapshot.append(batch);
            auto next = snapshot.mails(cursor);
            read += next.mails.size();
            cursor = next.next;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_AppendBatchesAndFollowACursor20k)->Unit(benchmark::kMillisecond);

} // namespace
