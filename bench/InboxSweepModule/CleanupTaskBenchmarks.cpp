/*
 * Times the cleanup run over 10,000 mails and fails when a single run exceeds its budget. The mail
 * rows are built once and shared by every iteration, while storage, factory and task are made anew
 * each time. The performer stands in for the mail service and reports complete success
 * immediately, so no waiting on a service enters the figure.
 */
#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskFactory.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>

#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>

#include <MailFixtures.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/Empty.hpp>
#include <Platform/Publishers/Just.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;

/// Acts on every id it is given, at once and on the caller's thread.
class EchoPerformer final : public MailActionPerformerType {
public:
    MailPublisher<BatchProgress, MailActionError> trash(const std::vector<MailID>& ids, const EmailAccount&) override {
        // The ids are captured by value because the closure may run after trash has returned, when
        // the caller's vector need not exist any more.
        return MailPublisher<BatchProgress, MailActionError>::create([ids](auto subscriber) {
            // The progress goes out before the completion, since a subscriber expects no value
            // after it. A batch of 1,000 ids is reported with those same ids, an empty second
            // field and a count of 1,000.
            subscriber.send(BatchProgress{ids, {}, static_cast<std::int64_t>(ids.size())});
            subscriber.send(Platform::Publishers::Completion<MailActionError>::finished());
            return Platform::Publishers::AnyCancellable();
        });
    }
    MailPublisher<BatchProgress, MailActionError> archive(const std::vector<MailID>& ids,
                                                          const EmailAccount& account) override {
        return trash(ids, account);
    }
    MailPublisher<BatchProgress, MailActionError> deleteDrafts(const std::vector<MailID>& ids,
                                                               const EmailAccount& account) override {
        return trash(ids, account);
    }
    MailPublisher<std::optional<Mail>, MailActionError> markAsRead(const MailID&, const EmailAccount&) override {
        return Platform::Publishers::Empty<std::optional<Mail>, MailActionError>();
    }
    MailPublisher<UnsubscribeOutcome, MailActionError> unsubscribe(const std::vector<Sender>&,
                                                                   const EmailAccount&) override {
        return Platform::Publishers::Empty<UnsubscribeOutcome, MailActionError>();
    }
};

// One trash run over a large selection: the plan, the size map, one checkpoint save per batch and the results,
// with a service that answers at once, so what is measured is the run's own overhead.
void BM_CleanupRunOverTenThousandMails(benchmark::State& state) {
    constexpr int count = 10'000;
    constexpr double budgetSeconds = 0.150;
    std::vector<std::shared_ptr<MailNode>> nodes;
    nodes.reserve(count);
    for (int index = 0; index < count; ++index) {
        // Ids are unique, but the senders repeat after 500, so each sender has 20 mails: m0, m500
        // and m1000 all come from sender0. Sizes run from 2,000 to 11,999.
        const Mail mail = InboxSweepModuleDomain::Fixtures::mail("m" + std::to_string(index))
                              .from("sender" + std::to_string(index % 500) + "@example.com")
                              .sized(2'000 + index);
        nodes.push_back(std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender));
    }
    const EmailAccount account("me@example.com", Platform::Foundation::Date(1'000));
    auto log = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>(Platform::LogKit::LogLevel::error);
    for (auto _ : state) {
        // Fresh storage for each iteration, so a run does not start with what an earlier run
        // saved.
        auto storage = std::make_shared<Testing::FakeMailStorage>();
        MailCleanupTaskFactory factory(MailCleanupTaskSettings{
            account, std::make_shared<EchoPerformer>(), storage, CleanupBatchSizing::fixed(1'000), nullptr, nullptr,
            nullptr, nullptr, Platform::LogKit::LogCategory("email.cleanup", log)});
        const auto task = factory.makeTask(CleanupAction::remove, MailCategory::spam, nodes);
        // The budget clock starts after the task is made and covers execute alone. The library's
        // own figure also includes making the storage, factory and task.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(task->execute());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Each run is judged by itself, without an average: one run of 151 ms ends the benchmark
        // with an error.
        if (elapsed.count() > budgetSeconds) {
            state.SkipWithError("over the 150 ms budget");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CleanupRunOverTenThousandMails)->Unit(benchmark::kMillisecond);

} // namespace
