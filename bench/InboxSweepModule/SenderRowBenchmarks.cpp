#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>

#include <MailFixtures.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;

// What the screen reads of every row on each redraw under an active filter. After the first pass every answer must
// come from the row's versioned caches.
void BM_FilteredSenderRowReads(benchmark::State& state) {
    constexpr int rows = 2'000;
    constexpr int mailsPerRow = 10;
    constexpr int passes = 100;
    constexpr double budgetSeconds = 0.020;
    std::vector<std::shared_ptr<SenderGroupNode>> groups;
    const MailRowPredicate unread = [](const Platform::TreeNodes::Node& node) {
        return static_cast<const MailNode&>(node).model().isUnread();
    };
    for (int r = 0; r < rows; ++r) {
        const auto address = "sender" + std::to_string(r) + "@example.com";
        auto group = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender(address, std::nullopt)));
        std::vector<std::shared_ptr<MailNode>> mails;
        for (int m = 0; m < mailsPerRow; ++m) {
            const Mail mail = Fixtures::mail(std::to_string(r) + "-" + std::to_string(m))
                                  .from(address)
                                  .at(700'000'000.0 + m)
                                  .withKinds(m % 3 == 0 ? MailKindSet{MailKind::unread} : MailKindSet{MailKind::inbox});
            mails.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
        }
        group->add(mails);
        group->applyActiveFilter(unread, false);
        groups.push_back(std::move(group));
    }
    const auto readAll = [&] {
        for (const auto& group : groups) {
            benchmark::DoNotOptimize(group->visibleSelectionState());
            benchmark::DoNotOptimize(group->visibleSize());
            benchmark::DoNotOptimize(group->latestDate());
            benchmark::DoNotOptimize(group->unreadCount());
        }
    };
    readAll();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < passes; ++pass) {
            readAll();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 20 ms budget");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * passes);
}
BENCHMARK(BM_FilteredSenderRowReads)->Unit(benchmark::kMillisecond);

} // namespace
