/*
 * Times a filter pane over 2,000 sender rows of 25 mails each, first built directly from the rows
 * and then through the category node that owns them. In both cases the rows are prepared once,
 * outside the timed loop, and each iteration makes the pane and asks every option of every group
 * for its value. Both benchmarks work to the same 40 ms budget and use identical rows, so a gap
 * between them is the cost of the node. A single run over the budget stops the benchmark with an
 * error.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/CategoryFilterPane.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailCategoryNode.hpp>

#include <MailFixtures.hpp>

#include <Platform/Publishers/TestScheduler.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;

// An empty type that only fills the category parameter of the pane's templates. The triggers
// receive it and ignore it.
struct BenchCategory {};

// The newsletters pane of a large mailbox, built and then recounted once per option, as the first recount trigger
// does. Rows answer from their tallies, so a recount is one pass over the rows per option.
void BM_NewslettersPaneOverFiftyThousandMails(benchmark::State& state) {
    constexpr int rows = 2'000;
    constexpr int mailsPerRow = 25;
    constexpr double budgetSeconds = 0.040;
    const auto reference = Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);
    constexpr MailKind kinds[] = {MailKind::promotions, MailKind::social, MailKind::updates, MailKind::forums};
    std::vector<std::shared_ptr<SenderGroupNode>> groups;
    for (int r = 0; r < rows; ++r) {
        const auto address = "sender" + std::to_string(r) + "@example.com";
        auto group = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender(address, std::nullopt)));
        std::vector<std::shared_ptr<MailNode>> mails;
        for (int m = 0; m < mailsPerRow; ++m) {
            const Mail mail = Fixtures::mail(std::to_string(r) + "-" + std::to_string(m))
                                  .from(address)
                                  .at(reference.timeIntervalSinceReferenceDate() - 86'400.0 * 30 * (m % 40))
                                  .withKinds({kinds[m % 4], m % 3 == 0 ? MailKind::unread : MailKind::inbox});
            mails.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
        }
        // The mails are added before timing starts, so the work of filling a group is not part of
        // the figure.
        group->add(mails);
        groups.push_back(std::move(group));
    }
    // One trigger serves both sources and publishes a single true, so neither source asks for
    // repeated recounts.
    const auto trigger = [](const BenchCategory&) { return Platform::Publishers::Just(true).eraseToAnyPublisher(); };
    const FilterPaneSources<BenchCategory> sources{trigger, trigger,
                                                   [] { return std::optional<SuggestionContextSnapshot>(); }};
    const auto layout = MailFilterPaneLayout::standard(MailCategory::newslettersAndPromotions);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto pane = makeCategoryFiltersInfo<BenchCategory, SenderGroupNode>(reference, layout, sources);
        for (const auto& group : pane.groups()) {
            for (const auto& option : group.options) {
                // The subscription is held in a local for one option only, so subscriptions do not
                // pile up over the pane.
                auto subscription =
                    option.valuePresentable(groups).sink([](const auto& value) { benchmark::DoNotOptimize(value); });
            }
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 40 ms budget");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * mailsPerRow);
}
BENCHMARK(BM_NewslettersPaneOverFiftyThousandMails)->Unit(benchmark::kMillisecond);

// The same through the category node: the node made with its pane and its rows handed over, then every option
// counted once with the node's own suggestion snapshot.
void BM_NewslettersNodePaneOverFiftyThousandMails(benchmark::State& state) {
    constexpr int rows = 2'000;
    constexpr int mailsPerRow = 25;
    constexpr double budgetSeconds = 0.040;
    const auto reference = Platform::Foundation::Date::fromTimeIntervalSince1970(1'780'000'000);
    constexpr MailKind kinds[] = {MailKind::promotions, MailKind::social, MailKind::updates, MailKind::forums};
    std::vector<std::shared_ptr<SenderGroupNode>> groups;
    for (int r = 0; r < rows; ++r) {
        const auto address = "sender" + std::to_string(r) + "@example.com";
        auto group = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender(address, std::nullopt)));
        std::vector<std::shared_ptr<MailNode>> mails;
        for (int m = 0; m < mailsPerRow; ++m) {
            const Mail mail = Fixtures::mail(std::to_string(r) + "-" + std::to_string(m))
                                  .from(address)
                                  .at(reference.timeIntervalSinceReferenceDate() - 86'400.0 * 30 * (m % 40))
                                  .withKinds({kinds[m % 4], m % 3 == 0 ? MailKind::unread : MailKind::inbox});
            mails.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
        }
        group->add(mails);
        groups.push_back(std::move(group));
    }
    // Nothing in this benchmark advances the test scheduler, and all iterations share it.
    const Platform::Publishers::AnyScheduler scheduler(std::make_shared<Platform::Publishers::TestScheduler>());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto node =
            SenderRowsCategoryNode::make(MailCategory::newslettersAndPromotions, nullptr, reference, scheduler);
        // The rows are handed over before any option is read, because the counts below are taken
        // from the node's typed children.
        node->add(groups);
        for (const auto& group : node->filtersInfo()->groups()) {
            for (const auto& option : group.options) {
                auto subscription = option.valuePresentable(node->typedChildren()).sink([](const auto& value) {
                    benchmark::DoNotOptimize(value);
                });
            }
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The elapsed time is taken before the pause, so the removal enters neither the budget nor
        // the library's figure.
        state.PauseTiming();
        // The same groups go to a new node in the next iteration, so they are taken out of this
        // one first.
        node->remove(groups);
        // Timing has to resume before the iteration ends, also on the way to the break, because
        // the library expects a running timer there.
        state.ResumeTiming();
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 40 ms budget");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * mailsPerRow);
}
BENCHMARK(BM_NewslettersNodePaneOverFiftyThousandMails)->Unit(benchmark::kMillisecond);

} // namespace
