#include <InboxSweepModule/Common/Sources/Scan/InboxSweepModuleScanner.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/NFRTelemetry/NFRTaskType.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/UIScheduler.hpp>

#include <algorithm>
#include <tuple>
#include <utility>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::Concurrency::Duration;
using Platform::NFRTelemetry::NFRTaskType;
using Strings = InboxSweepModuleStrings;

std::shared_ptr<InboxSweepModuleScanner> InboxSweepModuleScanner::make(Dependencies dependencies) {
    return std::make_shared<InboxSweepModuleScanner>(Token{}, std::move(dependencies));
}

InboxSweepModuleScanner::InboxSweepModuleScanner(Token, Dependencies dependencies)
    : dependencies_(std::move(dependencies)),
      uiScheduler_(dependencies_.uiScheduler ? *dependencies_.uiScheduler
                                             : Platform::Publishers::UIScheduler::shared()) {}

InboxSweepModuleScanner::~InboxSweepModuleScanner() {
    cancellables_.removeAll();
}

void InboxSweepModuleScanner::resetRun() {
    scanPart_.send(std::nullopt);
    reportedStage_.send(std::nullopt);
    reportedPhaseStarts_.clear();
    reportedPhaseFinishes_.clear();
    hasReportedRunCost_ = false;
}

Platform::ScanTasks::ModuleScannerType::ScanPublishers
InboxSweepModuleScanner::startScan(std::function<void()> completion) {
    completion_ = std::move(completion);
    isReviewAvailable_.send(false);
    counter_.send(std::nullopt);
    listedCount_.send(0);
    cancellables_.removeAll();
    pendingFold_.reset();
    nextFoldTime_.reset();
    pendingRefreshFlush_.reset();
    pendingRefreshedMails_.clear();
    pendingGoneFlush_.reset();
    pendingGoneMails_.clear();
    resetRun();

    const std::weak_ptr<InboxSweepModuleScanner> weak = weak_from_this();
    const auto& orchestrator = dependencies_.orchestrator;
    orchestrator->uiStatePublisher()
        .removeDuplicates()
        .drop([](const ScanUIState& state) { return state.kind() != ScanUIState::Case::estimating; })
        .sink([weak](const ScanUIState& state) {
            if (const auto self = weak.lock()) {
                self->scheduleFold();
                self->apply(state);
            }
        })
        .store(cancellables_);
    orchestrator->mailStatesDidRefresh()
        .receive(dependencies_.foldScheduler)
        .sink([weak](const std::vector<Mail>& mails) {
            if (const auto self = weak.lock()) {
                self->buffer(self->pendingRefreshedMails_, self->pendingRefreshFlush_, mails,
                             self->dependencies_.processRefreshedMails);
            }
        })
        .store(cancellables_);
    orchestrator->goneMail()
        .receive(dependencies_.foldScheduler)
        .sink([weak](const std::vector<MailID>& ids) {
            if (const auto self = weak.lock()) {
                self->buffer(self->pendingGoneMails_, self->pendingGoneFlush_, ids,
                             self->dependencies_.processGoneMails);
            }
        })
        .store(cancellables_);
    dependencies_.listFetchProgress.receive(uiScheduler_)
        .sink([weak](std::int64_t listed) {
            if (const auto self = weak.lock()) {
                self->listedCount_.send(listed);
            }
        })
        .store(cancellables_);
    const auto derived = counter_.combineLatest(listedCount_, isReviewAvailable_.removeDuplicates(), scanPart_)
                             .map([](const auto& inputs) {
                                 const auto& [counter, listed, review, part] = inputs;
                                 return stage(counter, listed, review, part);
                             });
    derived.removeDuplicates()
        .compactMap([](const std::optional<MailboxScanStage>& stage) {
            return stage ? std::optional<std::optional<MailboxScanStage>>(stage) : std::nullopt;
        })
        .sink([weak](const std::optional<MailboxScanStage>& stage) {
            if (const auto self = weak.lock()) {
                self->reportedStage_.send(stage);
            }
        })
        .store(cancellables_);

    orchestrator->startScan(dependencies_.account);

    return {
        Platform::Publishers::Just(Strings::text(Strings::emailCleanupScanTitle)).eraseToAnyPublisher(),
        reportedStage_.map([](const std::optional<MailboxScanStage>& stage) { return stageText(stage); }),
        derived.removeDuplicates().map([](const std::optional<MailboxScanStage>& stage) { return progress(stage); })};
}

void InboxSweepModuleScanner::stopScan() {
    if (completion_) {
        dependencies_.orchestrator->stop();
    }
}

void InboxSweepModuleScanner::deliverForReview() {
    pendingFold_.reset();
    fold();
    callCompletion();
}

void InboxSweepModuleScanner::callCompletion() {
    if (auto completion = std::exchange(completion_, nullptr)) {
        completion();
    }
}

void InboxSweepModuleScanner::setCount(ScanCount count) {
    counter_.send(count);
    detailsLoadingCounter_.send(count);
}

void InboxSweepModuleScanner::apply(const ScanUIState& state) {
    switch (state.kind()) {
    case ScanUIState::Case::counting:
        scanFailure_.send(std::nullopt);
        reportPhaseStart(NFRTaskType::listing);
        scanPart_.send(ScanPart::fetchingList);
        setCount({state.scanned(), state.total()});
        break;
    case ScanUIState::Case::partialReviewable:
        scanFailure_.send(std::nullopt);
        reportPhaseFinish(NFRTaskType::listing, listedCount_.value());
        reportPhaseStart(NFRTaskType::details);
        setCount({state.scanned(), state.total()});
        isReviewAvailable_.send(true);
        scanPart_.send(ScanPart::loadingDetails);
        break;
    case ScanUIState::Case::complete:
        scanFailure_.send(std::nullopt);
        reportPhaseFinish(NFRTaskType::listing, listedCount_.value());
        reportPhaseFinish(NFRTaskType::details, state.total());
        setCount({state.total(), state.total()});
        isReviewAvailable_.send(true);
        scanPart_.send(ScanPart::loadingDetails);
        pendingFold_.reset();
        fold();
        reportRunCostOnce();
        callCompletion();
        break;
    case ScanUIState::Case::failed: {
        const auto count = counter_.value().value_or(ScanCount{});
        detailsLoadingCounter_.send(std::nullopt);
        scanFailure_.send(
            ScanErrorState{count.scanned, count.total, state.canRetry(),
                           completion_ ? ScanErrorState::Surface::scanScreen : ScanErrorState::Surface::dataManager});
        reportRunCostOnce();
        break;
    }
    case ScanUIState::Case::idle:
        break;
    case ScanUIState::Case::estimating:
        scanFailure_.send(std::nullopt);
        resetRun();
        break;
    case ScanUIState::Case::quickScanning:
        scanFailure_.send(std::nullopt);
        break;
    case ScanUIState::Case::stopped:
    case ScanUIState::Case::needsReconnect:
        detailsLoadingCounter_.send(std::nullopt);
        reportRunCostOnce();
        break;
    }
}

void InboxSweepModuleScanner::scheduleFold() {
    if (pendingFold_) {
        return;
    }
    const auto& scheduler = dependencies_.foldScheduler;
    const auto now = scheduler.now();
    const auto when = nextFoldTime_ ? std::max(*nextFoldTime_, now) : now;
    const std::weak_ptr<InboxSweepModuleScanner> weak = weak_from_this();
    pendingFold_ = scheduler.schedule(when, [weak] {
        if (const auto self = weak.lock()) {
            self->pendingFold_.reset(); // the running action keeps itself alive
            self->fold();
        }
    });
}

void InboxSweepModuleScanner::fold() {
    nextFoldTime_ = dependencies_.foldScheduler.now() + Duration::seconds(dependencies_.foldInterval);
    if (const auto snapshot = dependencies_.orchestrator->mailboxSnapshot();
        snapshot && dependencies_.processSnapshot) {
        dependencies_.processSnapshot(snapshot);
    }
}

template <typename Item>
void InboxSweepModuleScanner::buffer(std::vector<Item>& pending,
                                     std::optional<Platform::Publishers::AnyCancellable>& flush,
                                     const std::vector<Item>& batch,
                                     std::function<void(const std::vector<Item>&)> process) {
    pending.insert(pending.end(), batch.begin(), batch.end());
    if (flush) {
        return;
    }
    const auto& scheduler = dependencies_.foldScheduler;
    const std::weak_ptr<InboxSweepModuleScanner> weak = weak_from_this();
    flush = scheduler.schedule(scheduler.now() + Duration::seconds(dependencies_.foldInterval),
                               [weak, &pending, &flush, process = std::move(process)] {
                                   const auto self = weak.lock();
                                   if (!self) {
                                       return;
                                   }
                                   flush.reset();
                                   auto items = std::exchange(pending, {});
                                   if (process) {
                                       process(items);
                                   }
                               });
}

void InboxSweepModuleScanner::reportRunCostOnce() {
    if (hasReportedRunCost_) {
        return;
    }
    hasReportedRunCost_ = true;
    if (dependencies_.reportRunCost) {
        dependencies_.reportRunCost();
    }
}

void InboxSweepModuleScanner::reportPhaseStart(NFRTaskType task) {
    if (reportedPhaseStarts_.insert(std::string(Platform::NFRTelemetry::name(task))).second &&
        dependencies_.phaseTracker) {
        dependencies_.phaseTracker->trackTaskStarted(task);
    }
}

void InboxSweepModuleScanner::reportPhaseFinish(NFRTaskType task, std::int64_t count) {
    if (reportedPhaseFinishes_.insert(std::string(Platform::NFRTelemetry::name(task))).second &&
        dependencies_.phaseTracker) {
        dependencies_.phaseTracker->trackTaskFinished(task, count);
    }
}

std::optional<MailboxScanStage> InboxSweepModuleScanner::stage(const std::optional<ScanCount>& counter,
                                                               std::int64_t listedCount, bool isReviewAvailable,
                                                               const std::optional<ScanPart>& part) {
    if (!counter || !part) {
        return std::nullopt;
    }
    if (*part == ScanPart::loadingDetails) {
        return isReviewAvailable ? MailboxScanStage::reviewAvailable(counter->scanned, counter->total)
                                 : MailboxScanStage::scanning(counter->scanned, counter->total);
    }
    return MailboxScanStage::fetching(listedCount, counter->total);
}

std::string InboxSweepModuleScanner::stageText(const std::optional<MailboxScanStage>& stage) {
    if (!stage) {
        return {};
    }
    if (stage->kind() == MailboxScanStage::Case::fetching) {
        return Strings::text(Strings::emailCleanupScanFetchingPrefix) + " " +
               Strings::text(Strings::emailCleanupScanFoundFormat(stage->count(), stage->total()));
    }
    return Strings::text(Strings::emailCleanupScanCounterFormat(stage->count(), stage->total()));
}

float InboxSweepModuleScanner::progress(const std::optional<MailboxScanStage>& stage) {
    if (!stage) {
        return 0;
    }
    const auto count = static_cast<float>(stage->count());
    const auto total = static_cast<float>(stage->total());
    if (stage->kind() == MailboxScanStage::Case::fetching) {
        return stage->total() >= 1 ? count / total * 0.15F : 0.0F;
    }
    return stage->total() > 0 && stage->count() < stage->total() ? 0.15F + 0.85F * count / total : 1.0F;
}

} // namespace InboxSweepModule
