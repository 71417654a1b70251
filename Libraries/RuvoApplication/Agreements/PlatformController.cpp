/*
 * Carries the agreements state from the platform to the screens and the host. Each operation
 * checks the state on the main thread, waits for the platform on the calling task, and returns to
 * the main thread to write the result. Because the state can change during the wait, load() and
 * checkAccepted() look at it again before writing, whereas accept() writes its outcome regardless.
 * A background task starts a fresh load on every credential change while the controller lives.
 */
#include <RuvoApplication/Agreements/PlatformController.hpp>

#include <DravixPlatformService/DravixPlatformError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainActor.hpp>

namespace RuvoApplication {

using DravixPlatformService::AgreementAcceptance;
using DravixPlatformService::AgreementsState;
using DravixPlatformService::DravixPlatformError;
using Platform::Concurrency::MainActor;

namespace {

// Counts repeats after the first request: accept() asks at most six times with five pauses
// between, 2.5 seconds of waiting besides the requests themselves.
constexpr int maximumRetries = 5;
constexpr auto retryPause = Platform::Concurrency::Duration::milliseconds(500);

// An exception_ptr can be inspected only by throwing it again, so the type and kind are read in
// the handler. Any other exception type answers false.
bool isCredentialFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DravixPlatformError& error) {
        return error.kind() == DravixPlatformError::Case::credentialMissing ||
               error.kind() == DravixPlatformError::Case::credentialUnknown;
    } catch (...) {
        return false;
    }
}

bool isNetworkFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DravixPlatformError& error) {
        return error.kind() == DravixPlatformError::Case::network;
    } catch (...) {
        return false;
    }
}

/// The platform's answer or its failure.
template <typename T> struct Answer {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Catches whatever the call throws, a cancellation included, so that the failure can be carried to
// the main thread and turned into a state there. The call runs on the current thread.
template <typename Call> auto ask(Call call) -> Answer<decltype(call())> {
    try {
        return {call(), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

} // namespace

std::shared_ptr<PlatformController>
PlatformController::make(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
                         const std::function<bool()>& isAccepted, std::function<void(bool)> setAccepted,
                         std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    MainActor::assertIsolated("PlatformController::make");
    if (!clock) {
        clock = Platform::Concurrency::ContinuousClock::shared();
    }
    auto controller = std::make_shared<PlatformController>(Private{}, std::move(platform), isAccepted(),
                                                           std::move(setAccepted), std::move(clock));
    auto changes = controller->platform_->credentialChanges();
    // The task holds only a weak reference. A strong one would form a cycle, since the controller
    // owns the task, and the destructor that cancels it would never run.
    const std::weak_ptr<PlatformController> weak = controller;
    controller->credentialTask_.emplace([weak, changes = std::move(changes)]() mutable {
        try {
            for ([[maybe_unused]] auto change : changes) {
                const auto self = weak.lock();
                if (!self) {
                    continue;
                }
                // The state must be loading before load() runs, because load() discards its answer
                // in any other state. This applies whatever the state was, even accepted.
                MainActor::run([&] { self->setAccess(PlatformAccess::loading()); });
                self->load();
            }
        } catch (const Platform::Concurrency::CancellationError&) {
            // Released while handing a step to the main thread.
        }
    });
    return controller;
}

PlatformController::PlatformController(Private,
                                       std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
                                       bool accepted, std::function<void(bool)> setAccepted,
                                       std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : platform_(std::move(platform)), setAccepted_(std::move(setAccepted)), clock_(std::move(clock)),
      access_(accepted ? PlatformAccess::accepted() : PlatformAccess::loading()) {}

PlatformController::~PlatformController() {
    // Ends the wait for further credential changes, which would otherwise outlast the controller.
    if (credentialTask_) {
        credentialTask_->cancel();
    }
}

void PlatformController::setAccess(PlatformAccess access) {
    // Observers hear only of real changes.
    if (!(access_.get() == access)) {
        access_.set(std::move(access));
    }
}

AgreementsFailure PlatformController::mapFailure(const std::exception_ptr& failure) {
    // The host is told before the caller writes the new state. A credential failure then shows as
    // `unexpected`, because it is not of the network kind.
    if (isCredentialFailure(failure)) {
        setAccepted_(false);
    }
    return isNetworkFailure(failure) ? AgreementsFailure::noConnection : AgreementsFailure::unexpected;
}

void PlatformController::load() {
    // Asked outside MainActor::run, so the main thread is not held while the platform answers.
    const auto answer = ask([&] { return platform_->agreementsState(); });
    MainActor::run([&] {
        // When two loads overlap, the first result moves the state on and the later one is dropped
        // here, without a call to the host, unless loading was set again in between.
        if (access_.get().kind() != PlatformAccess::Case::loading) {
            return; // the state moved on while the platform answered
        }
        if (!answer.value) {
            setAccess(PlatformAccess::failed(mapFailure(answer.failure)));
        } else if (answer.value->isAccepted()) {
            setAccepted_(true);
            setAccess(PlatformAccess::accepted());
        } else {
            setAccepted_(false);
            setAccess(PlatformAccess::pending(answer.value->pendingAgreements()));
        }
    });
}

void PlatformController::checkAccepted() {
    const auto answer = ask([&] { return platform_->agreementsState(); });
    MainActor::run([&] {
        // Guards against a credential change or another check that moved the state on during the
        // request; the host is not told either.
        if (access_.get().kind() != PlatformAccess::Case::accepted) {
            return;
        }
        if (!answer.value) {
            // An unreachable platform does not take an accepted user back to the agreements.
            if (isCredentialFailure(answer.failure)) {
                setAccepted_(false);
                // Leaves the user in `failed`, from which refresh() and retry() can load again.
                setAccess(PlatformAccess::failed(AgreementsFailure::unexpected));
            }
        } else if (answer.value->isAccepted()) {
            // The host is told again although `access` stays as it is.
            setAccepted_(true);
        } else {
            setAccepted_(false);
            setAccess(PlatformAccess::pending(answer.value->pendingAgreements()));
        }
    });
}

void PlatformController::refresh() {
    enum class Step { none, load, check };
    // The state is read and, for `failed`, changed in one main-thread step; the slow work follows
    // outside it.
    const Step step = MainActor::run([&] {
        switch (access_.get().kind()) {
        case PlatformAccess::Case::failed:
            setAccess(PlatformAccess::loading());
            return Step::load;
        case PlatformAccess::Case::loading:
            return Step::load;
        case PlatformAccess::Case::accepted:
            return Step::check;
        // In `pending`, `accepting` and `acceptFailed` nothing is loaded, so a refresh does not
        // disturb agreements on screen or an acceptance under way.
        default:
            return Step::none;
        }
    });
    if (step == Step::load) {
        load();
    } else if (step == Step::check) {
        checkAccepted();
    }
}

void PlatformController::retry() {
    const bool loads = MainActor::run([&] {
        // Unlike refresh(), this does nothing in `loading`, so a second tap during a retry starts
        // no second load.
        if (access_.get().kind() != PlatformAccess::Case::failed) {
            return false;
        }
        setAccess(PlatformAccess::loading());
        return true;
    });
    if (loads) {
        load();
    }
}

void PlatformController::recheck() {
    if (MainActor::run([&] { return access_.get().kind() == PlatformAccess::Case::accepted; })) {
        checkAccepted();
    }
}

std::optional<AcceptanceOutcome> PlatformController::accept() {
    const auto agreements = MainActor::run([&]() -> std::optional<PlatformAccess::Agreements> {
        // A copy, so the agreements are still at hand after setAccess() replaces the state.
        const auto current = access_.get();
        if (current.kind() != PlatformAccess::Case::pending && current.kind() != PlatformAccess::Case::acceptFailed) {
            return std::nullopt;
        }
        // Set in the same main-thread step as the check, so a second accept() meanwhile finds
        // `accepting` and gets no value instead of sending another request.
        setAccess(PlatformAccess::accepting(current.agreements()));
        return current.agreements();
    });
    if (!agreements) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (const auto& agreement : *agreements) {
        ids.push_back(agreement.id);
    }
    // Outcomes are written whatever `access` became meanwhile.
    for (int retries = 0;; ++retries) {
        // The identifiers were taken from the list the user saw, so each repeat asks for the same
        // agreements even if `access` has changed since.
        const auto answer = ask([&] { return platform_->acceptAgreements(ids); });
        if (!answer.value) {
            return MainActor::run([&] {
                const auto failure = mapFailure(answer.failure);
                setAccess(PlatformAccess::acceptFailed(*agreements, failure));
                return AcceptanceOutcome::failedWith(failure);
            });
        }
        switch (*answer.value) {
        case AgreementAcceptance::accepted:
            MainActor::run([&] {
                setAccepted_(true);
                setAccess(PlatformAccess::accepted());
            });
            return AcceptanceOutcome{AcceptanceOutcome::Case::accepted, std::nullopt};
        case AgreementAcceptance::inProgress:
            // Reached on the sixth answer still in progress: retries runs from 0 to 5, and the
            // first five such answers pause and ask again.
            if (retries == maximumRetries) {
                MainActor::run(
                    [&] { setAccess(PlatformAccess::acceptFailed(*agreements, AgreementsFailure::unexpected)); });
                return AcceptanceOutcome::failedWith(AgreementsFailure::unexpected);
            }
            try {
                clock_->sleepFor(retryPause);
            } catch (const Platform::Concurrency::CancellationError&) {
                // A pause cut short is not waited out.
            }
            // Continues the for loop, not the switch, so retries goes up and the request is sent
            // again, even after a pause cut short.
            continue;
        case AgreementAcceptance::agreementsChanged:
            // Set before load(), which would discard its answer while the state is still
            // `accepting`. The outcome is returned only after that load has finished, whichever
            // state it ended in.
            MainActor::run([&] { setAccess(PlatformAccess::loading()); });
            load();
            return AcceptanceOutcome{AcceptanceOutcome::Case::agreementsChanged, std::nullopt};
        case AgreementAcceptance::emailInUse:
            MainActor::run(
                [&] { setAccess(PlatformAccess::acceptFailed(*agreements, AgreementsFailure::emailInUse)); });
            return AcceptanceOutcome::failedWith(AgreementsFailure::emailInUse);
        }
    }
}

} // namespace RuvoApplication
