#include "MedianBudget.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>

#include <MailFixtures.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;

const EmailAccount account("me@example.com", Platform::Foundation::Date(1'000));

/// A mailbox's worth of mails over 700 senders, a third of them one-click subscriptions and some promotions.
std::vector<Mail> mailbox(int count, int offset = 0) {
    std::vector<Mail> mails;
    mails.reserve(static_cast<std::size_t>(count));
    for (int index = offset; index < offset + count; ++index) {
        auto builder = InboxSweepModuleDomain::Fixtures::mail("m" + std::to_string(index))
                           .from("sender" + std::to_string(index % 700) + "@example.com")
                           .at(700'000'000.0 + index)
                           .sized(1'000 + index);
        if (index % 3 == 0) {
            builder = builder.oneClick("https://example.com/u/" + std::to_string(index % 700));
        }
        if (index % 4 == 0) {
            builder = builder.withKinds(InboxSweepModuleDomain::MailKindSet{MailKind::inbox, MailKind::promotions});
        }
        mails.push_back(builder);
    }
    return mails;
}

// The scheduler's time never moves, so the category nodes' throttled recounts stay queued: what is measured is the
// fold itself, not the screen's later work.
std::shared_ptr<EmailCleanupNodesContainer> makeContainer() {
    return EmailCleanupNodesContainer::make(
        account, nullptr, nullptr,
        Platform::Publishers::AnyScheduler(std::make_shared<Platform::Publishers::TestScheduler>()),
        Platform::Foundation::Date(1'000'000'000),
        Platform::LogKit::LogCategory("email.cleanup", std::make_shared<Platform::LogKit::Testing::RecordingLogKit>()));
}

// The tree growing while a mailbox is listed: twenty mails appended and folded at a time, the listing's whole
// main-thread work, some 5 to 13 us a mail. The scanner folds at most every 2.5 s, so the screen never meets a
// thousand folds back to back: what one fold may cost is the next benchmark's budget.
void BM_FoldTwentyThousandMailsInAThousandAppends(benchmark::State& state) {
    constexpr double budgetSeconds = 0.300;
    const auto mails = mailbox(20'000);
    const auto listing = [&] {
        auto container = makeContainer();
        auto snapshot = std::make_shared<MailboxSnapshot>(account, ExcludedSenderDomains({}));
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t begin = 0; begin < mails.size(); begin += 20) {
            snapshot->append(std::vector<Mail>(mails.begin() + static_cast<std::ptrdiff_t>(begin),
                                               mails.begin() + static_cast<std::ptrdiff_t>(begin + 20)));
            container->fold(snapshot);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    };
    // The first listing of a process faults in the tree's pages and grows the allocator's heap, and takes up to
    // twice as long as the ones after it, which are what is measured. The listing is bound by memory (the rows it
    // reaches are scattered over the heap), so a machine busy with other work slows single runs down by as much.
    (void)listing();
    InboxSweepModuleBenchmarks::Median median;
    for (auto _ : state) {
        const auto elapsed = listing();
        state.SetIterationTime(elapsed.count());
        median.add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(elapsed));
    }
    median.check(state, budgetSeconds, "twenty thousand mails in a thousand appends");
    state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(BM_FoldTwentyThousandMailsInAThousandAppends)->UseManualTime()->Unit(benchmark::kMillisecond);

// One fold of a burst of new mails into a large tree whose rows mostly exist already.
void BM_FoldFiveHundredMailsIntoTwentyThousand(benchmark::State& state) {
    constexpr double budgetSeconds = 0.010;
    const auto base = mailbox(20'000);
    const auto burst = mailbox(500, 20'000);
    for (auto _ : state) {
        auto container = makeContainer();
        auto snapshot = std::make_shared<MailboxSnapshot>(account, ExcludedSenderDomains({}));
        snapshot->append(base);
        container->fold(snapshot);
        snapshot->append(burst);
        const auto start = std::chrono::steady_clock::now();
        container->fold(snapshot);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (elapsed.count() > budgetSeconds) {
            // The library keeps the pointer, not a copy.
            static std::string message;
            message = "over the 10 ms budget: " + std::to_string(elapsed.count() * 1e3) + " ms";
            state.SkipWithError(message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FoldFiveHundredMailsIntoTwentyThousand)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
