#include <InboxSweepModule/Common/Sources/Scan/ScanOrchestrator.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/LogKit/LogKit.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/Sequence.hpp>
#include <Platform/Publishers/UIScheduler.hpp>

#include <algorithm>
#include <tuple>
#include <utility>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::Publishers::Completion;

namespace {

constexpr std::string_view sourceFile = "InboxSweepModule/ScanOrchestrator";

std::vector<std::vector<MailID>> chunks(const std::vector<MailID>& ids, std::int64_t size) {
    std::vector<std::vector<MailID>> result;
    if (ids.empty()) {
        return result;
    }
    if (size <= 0) {
        result.push_back(ids);
        return result;
    }
    for (std::size_t start = 0; start < ids.size(); start += static_cast<std::size_t>(size)) {
        const auto end = std::min(ids.size(), start + static_cast<std::size_t>(size));
        result.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(start),
                            ids.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return result;
}

} // namespace

std::shared_ptr<ScanOrchestrator> ScanOrchestrator::make(
    std::shared_ptr<MailProviderType> provider, EventSubject eventSubject, ExcludedSenderDomains excludedSenderDomains,
    Platform::Publishers::AnyScheduler scheduler, Configuration configuration,
    Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never> listingWorkDiscovered,
    std::optional<Platform::Publishers::AnyScheduler> uiScheduler,
    std::shared_ptr<Platform::LogKit::LogKitType> logWriter) {
    auto orchestrator = std::make_shared<ScanOrchestrator>(
        Token{}, std::move(provider), std::move(eventSubject), std::move(excludedSenderDomains), std::move(scheduler),
        configuration, uiScheduler ? std::move(*uiScheduler) : Platform::Publishers::UIScheduler::shared(),
        std::move(logWriter));
    const std::weak_ptr<ScanOrchestrator> weak = orchestrator;
    orchestrator->listingWorkCancellable_ =
        listingWorkDiscovered.receive(orchestrator->uiScheduler_).sink([weak](std::monostate) {
            if (const auto self = weak.lock()) {
                self->promote(self->scanSession_);
            }
        });
    return orchestrator;
}

ScanOrchestrator::ScanOrchestrator(Token, std::shared_ptr<MailProviderType> provider, EventSubject eventSubject,
                                   ExcludedSenderDomains excludedSenderDomains,
                                   Platform::Publishers::AnyScheduler scheduler, Configuration configuration,
                                   Platform::Publishers::AnyScheduler uiScheduler,
                                   std::shared_ptr<Platform::LogKit::LogKitType> logWriter)
    : provider_(std::move(provider)), eventSubject_(std::move(eventSubject)),
      excludedSenderDomains_(std::move(excludedSenderDomains)), scheduler_(std::move(scheduler)),
      configuration_(configuration), uiScheduler_(std::move(uiScheduler)),
      log_("email.cleanup", logWriter ? std::move(logWriter) : Platform::LogKit::LogKit::shared()) {}

ScanOrchestrator::~ScanOrchestrator() {
    cancelWork();
}

void ScanOrchestrator::startScan(const EmailAccount& account) {
    begin(std::make_shared<ScanSession>(account));
}

void ScanOrchestrator::begin(Session session) {
    cancelWork();
    listedMailIDs_.reset();
    auto snapshot = std::make_shared<MailboxSnapshot>(session->account(), excludedSenderDomains_);
    scanSession_ = session;
    mailboxSnapshot_.set(snapshot);
    uiState_.set(ScanUIState::estimating());

    const auto& account = session->account();
    const std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    provider_->totalMailCount(account)
        .zip(provider_->cachedMailCount(account), provider_->hasListingWork(account))
        .receive(uiScheduler_)
        .sink(
            [weak](const Completion<MailProviderError>& completion) {
                if (const auto self = weak.lock(); self && completion.isFailure()) {
                    self->handleFailure(completion.error());
                }
            },
            [weak, session, snapshot](const std::tuple<std::int64_t, std::int64_t, bool>& estimate) {
                if (const auto self = weak.lock()) {
                    const auto& [total, cached, listingWork] = estimate;
                    self->estimateArrived(session, snapshot, total, cached, listingWork);
                }
            })
        .store(cancellables_);
}

void ScanOrchestrator::estimateArrived(const Session& session, const Snapshot& snapshot, std::int64_t total,
                                       std::int64_t cached, bool hasListingWork) {
    session->start(ScanEstimate{total, cached, configuration_.averageMailLoadSpeed, hasListingWork});
    publish(*session);
    if (session->state().kind() == ScanState::Case::quickScan) {
        armOverrun(session);
    }
    const std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    provider_->mailList(session->account())
        .receive(uiScheduler_)
        .sink(
            [weak](const Completion<MailProviderError>& completion) {
                if (const auto self = weak.lock(); self && completion.isFailure()) {
                    self->handleFailure(completion.error());
                }
            },
            [weak, session, snapshot](const std::vector<MailID>& ids) {
                if (const auto self = weak.lock()) {
                    self->listingArrived(session, snapshot, ids);
                }
            })
        .store(cancellables_);
}

void ScanOrchestrator::listingArrived(const Session& session, const Snapshot& snapshot,
                                      const std::vector<MailID>& ids) {
    listedMailIDs_ = ids;
    session->listFetched(ids);
    publish(*session);
    fetchDetails(session, snapshot, ids);
}

void ScanOrchestrator::fetchDetails(const Session& session, const Snapshot& snapshot, const std::vector<MailID>& ids) {
    const std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    const auto provider = provider_;
    const auto account = session->account();
    Platform::Publishers::sequence<std::vector<MailID>, MailProviderError>(chunks(ids, configuration_.detailBatchSize))
        .flatMap(
            1, [provider, account](const std::vector<MailID>& chunk) { return provider->mailDetails(account, chunk); })
        .receive(uiScheduler_)
        .sink(
            [weak, session, snapshot](const Completion<MailProviderError>& completion) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                if (completion.isFailure()) {
                    self->handleFailure(completion.error());
                    return;
                }
                session->detailsFinished();
                self->completionCheck(session, snapshot);
                self->publish(*session);
            },
            [weak, session, snapshot](const std::vector<Mail>& mails) {
                if (const auto self = weak.lock()) {
                    self->detailsArrived(session, snapshot, mails);
                }
            })
        .store(cancellables_);
}

void ScanOrchestrator::detailsArrived(const Session& session, const Snapshot& snapshot,
                                      const std::vector<Mail>& mails) {
    session->detailsArrived(snapshot->append(mails));
    completionCheck(session, snapshot);
    publish(*session);
}

void ScanOrchestrator::completionCheck(const Session& session, const Snapshot& snapshot) {
    if (session->state().kind() != ScanState::Case::complete || snapshot->isComplete()) {
        return;
    }
    snapshot->markComplete();
    if (overrunCancellable_) {
        overrunCancellable_->cancel();
    }
    refreshStates(session->account(), snapshot);
}

void ScanOrchestrator::armOverrun(const Session& session) {
    const std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    const std::weak_ptr<ScanSession> weakSession = session;
    overrunCancellable_ =
        Platform::Publishers::Just(std::monostate{})
            .delay(Platform::Concurrency::Duration::seconds(configuration_.quickScanOverrun), scheduler_)
            .sink([weak, weakSession](std::monostate) {
                const auto self = weak.lock();
                const auto session = weakSession.lock();
                if (self && session) {
                    self->promote(session);
                }
            });
}

void ScanOrchestrator::promote(const Session& session) {
    if (!session || session->state().kind() != ScanState::Case::quickScan) {
        return;
    }
    session->promoteToCounter();
    publish(*session);
}

void ScanOrchestrator::refreshStates(const EmailAccount& account, const Snapshot& snapshot) {
    std::vector<MailID> ids;
    for (const auto& mail : snapshot->mails()) {
        ids.push_back(mail.id());
    }
    if (ids.empty()) {
        return;
    }
    const std::weak_ptr<ScanOrchestrator> weak = weak_from_this();
    const std::weak_ptr<MailboxSnapshot> weakSnapshot = snapshot;
    refreshCancellable_ =
        provider_->refreshMailStates(account, ids)
            .receive(uiScheduler_)
            .sink(
                [weak](const Completion<MailProviderError>& completion) {
                    const auto self = weak.lock();
                    if (!self || !completion.isFailure()) {
                        return;
                    }
                    const auto text = completion.error().description();
                    Platform::LogKit::logInfo(
                        self->log_, [text] { return "📧 Email Cleanup: mail state refresh ended on " + text; }, 0, true,
                        sourceFile);
                },
                [weak, weakSnapshot](const MailRefreshResult& result) {
                    const auto self = weak.lock();
                    const auto snapshot = weakSnapshot.lock();
                    if (!self || !snapshot) {
                        return;
                    }
                    if (!result.gone.empty()) {
                        snapshot->dropMails(result.gone);
                        self->goneMailSubject_.send(result.gone);
                    }
                    if (auto changed = snapshot->refresh(result.changed); !changed.empty()) {
                        self->mailStatesDidRefreshSubject_.send(changed);
                    }
                });
}

ScanUIState ScanOrchestrator::mapped(const ScanSession& session) {
    const auto& state = session.state();
    switch (state.kind()) {
    case ScanState::Case::counting:
        return ScanUIState::counting(state.scanned(), state.total());
    case ScanState::Case::estimating:
        return ScanUIState::estimating();
    case ScanState::Case::quickScan:
        return ScanUIState::quickScanning();
    case ScanState::Case::partialReviewable:
        return ScanUIState::partialReviewable(session.scanned(), session.total());
    case ScanState::Case::complete:
        return ScanUIState::complete(session.total());
    case ScanState::Case::stopped:
        return ScanUIState::stopped();
    case ScanState::Case::failed:
        return ScanUIState::failed(session.canResume());
    }
    return ScanUIState::idle();
}

void ScanOrchestrator::publish(ScanSession& session) {
    for (const auto& event : session.drainPendingEvents()) {
        eventSubject_.send(event);
    }
    const auto current = uiState_.get().kind();
    if (current == ScanUIState::Case::failed || current == ScanUIState::Case::needsReconnect) {
        return;
    }
    uiState_.set(mapped(session));
}

void ScanOrchestrator::cancelWork() {
    cancellables_.removeAll();
    if (overrunCancellable_) {
        overrunCancellable_->cancel();
        overrunCancellable_.reset();
    }
    if (refreshCancellable_) {
        refreshCancellable_->cancel();
        refreshCancellable_.reset();
    }
}

void ScanOrchestrator::handleFailure(const MailProviderError& error) {
    using Case = MailProviderError::Case;
    if (error.kind() == Case::cancelled) {
        return;
    }
    const auto nfr = nfr_.lock();
    if (error.kind() == Case::unauthorized) {
        Platform::LogKit::logError(
            log_, [] { return std::string("📧 Email Cleanup: scan halted, authorization no longer valid"); }, 0, true,
            sourceFile);
        if (nfr) {
            nfr->trackScanHalted(error);
            nfr->trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext::scan,
                                          MailAuthError::sessionInvalid());
        }
        cancelWork();
        if (scanSession_ && scanSession_->isRunning()) {
            scanSession_->fail();
        }
        uiState_.set(ScanUIState::needsReconnect());
        return;
    }
    const auto text = error.description();
    Platform::LogKit::logError(
        log_, [text] { return "📧 Email Cleanup: scan halted on " + text; }, 0, true, sourceFile);
    if (nfr) {
        nfr->trackScanHalted(error);
    }
    if (!scanSession_ || !scanSession_->isRunning()) {
        return;
    }
    cancelWork();
    scanSession_->fail();
    uiState_.set(ScanUIState::failed(scanSession_->canResume()));
}

void ScanOrchestrator::stop() {
    bool wasRunning = false;
    if (scanSession_ && scanSession_->isRunning()) {
        scanSession_->stop();
        wasRunning = true;
    }
    provider_->cancelOngoingFetch();
    cancelWork();
    mailboxSnapshot_.set(nullptr);
    if (scanSession_) {
        publish(*scanSession_);
        if (wasRunning) {
            eventSubject_.send(EmailCleanupDomainEvent::scanStopped(scanSession_->account()));
        }
    }
    uiState_.set(ScanUIState::stopped());
}

void ScanOrchestrator::abandonScan() {
    provider_->cancelOngoingFetch();
    cancelWork();
    scanSession_.reset();
    mailboxSnapshot_.set(nullptr);
    uiState_.set(ScanUIState::idle());
}

void ScanOrchestrator::retryScan() {
    const auto state = uiState_.get();
    if (state.kind() != ScanUIState::Case::failed || !state.canRetry() || !scanSession_ || !scanSession_->canResume()) {
        return;
    }
    const auto session = scanSession_;
    const auto account = session->account();
    if (const auto nfr = nfr_.lock()) {
        nfr->trackScanResumed();
    }
    const auto snapshot = mailboxSnapshot_.get();
    if (snapshot && listedMailIDs_ && session->resume()) {
        uiState_.set(mapped(*session));
        publish(*session);
        if (session->state().kind() == ScanState::Case::quickScan) {
            armOverrun(session);
        }
        std::vector<MailID> missing;
        for (const auto& id : *listedMailIDs_) {
            if (!snapshot->holds(id)) {
                missing.push_back(id);
            }
        }
        if (!missing.empty()) {
            fetchDetails(session, snapshot, missing);
        } else {
            // The completion check as after the last batch: the snapshot is marked complete and refreshed.
            session->detailsFinished();
            completionCheck(session, snapshot);
            publish(*session);
        }
        return;
    }
    begin(std::make_shared<ScanSession>(account, *session));
}

void ScanOrchestrator::applyMailStates(const std::vector<Mail>& mails) {
    const auto snapshot = mailboxSnapshot_.get();
    if (!snapshot) {
        return;
    }
    if (auto changed = snapshot->refresh(mails); !changed.empty()) {
        mailStatesDidRefreshSubject_.send(changed);
    }
}

} // namespace InboxSweepModule
