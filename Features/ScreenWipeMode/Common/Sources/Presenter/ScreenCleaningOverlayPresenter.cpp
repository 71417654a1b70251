#include <ScreenWipeMode/Common/Sources/Presenter/ScreenCleaningOverlayPresenter.hpp>

#include <Platform/Concurrency/MainActor.hpp>

#include <utility>
#include <vector>

namespace ScreenWipeMode {

using Platform::Concurrency::MainActor;
using Platform::LogKit::logDebug;

namespace {

std::string_view word(bool value) {
    return value ? "true" : "false";
}

std::string_view policyWord(ActivationPolicy policy) {
    switch (policy) {
    case regularActivationPolicy:
        return "regular";
    case accessoryActivationPolicy:
        return "accessory";
    case prohibitedActivationPolicy:
        return "prohibited";
    default:
        return "unknown";
    }
}

} // namespace

std::shared_ptr<ScreenCleaningOverlayPresenter> ScreenCleaningOverlayPresenter::make(Dependencies dependencies) {
    return std::make_shared<ScreenCleaningOverlayPresenter>(MakeKey(), std::move(dependencies));
}

ScreenCleaningOverlayPresenter::ScreenCleaningOverlayPresenter(MakeKey, Dependencies dependencies)
    : messageProvider_(std::move(dependencies.messageProvider)),
      secondsRemaining_(std::move(dependencies.secondsRemaining)), heldExitKeys_(std::move(dependencies.heldExitKeys)),
      host_(std::move(dependencies.host)), policyHost_(std::move(dependencies.policyHost)),
      notificationCenter_(dependencies.notificationCenter), scheduler_(std::move(dependencies.scheduler)),
      screens_(std::move(dependencies.screens)), coverFactory_(std::move(dependencies.covers)),
      log_(dependencies.log ? std::move(*dependencies.log) : Platform::LogKit::LogCategory("ScreenWipeMode")) {}

ScreenCleaningOverlayPresenter::~ScreenCleaningOverlayPresenter() {
    foregroundHandback_.cancel();
    screenChangeObservation_.reset();
    const auto policy = takePolicyToRestore();
    if (!policy) {
        return;
    }
    if (MainActor::isCurrent()) {
        policyHost_->setActivationPolicy(*policy);
    } else {
        MainActor::enqueue([policyHost = policyHost_, policy = *policy] { policyHost->setActivationPolicy(policy); });
    }
}

Platform::Publishers::AnyPublisher<std::vector<ScreenCleaningDisplay>, Platform::Publishers::Never>
ScreenCleaningOverlayPresenter::displays() const {
    return displaysSubject_.eraseToAnyPublisher();
}

void ScreenCleaningOverlayPresenter::present() {
    if (isCovering_) {
        return;
    }
    isCovering_ = true;
    isIntroRunning_ = true;
    {
        std::lock_guard lock(policyLock_);
        if (!policyToRestore_) {
            policyToRestore_ = policyHost_->activationPolicy();
            policyHost_->setActivationPolicy(accessoryActivationPolicy);
        }
    }
    message_ = ScreenWipeModeStrings::text(strings(messageProvider_.message()));

    const std::weak_ptr<ScreenCleaningOverlayPresenter> weak = weak_from_this();
    countdownObservation_ = secondsRemaining_.receive(scheduler_).sink([weak](std::int64_t seconds) {
        if (const auto self = weak.lock()) {
            self->latestSecondsRemaining_ = seconds;
            for (const auto& [id, cover] : self->windows_) {
                cover->showSecondsRemaining(seconds);
            }
        }
    });
    heldExitKeysObservation_ = heldExitKeys_.receive(scheduler_).sink([weak](HeldExitKeys keys) {
        if (const auto self = weak.lock()) {
            self->latestHeldExitKeys_ = keys;
            for (const auto& [id, cover] : self->windows_) {
                if (cover->heldKeys() != keys) {
                    cover->setHeldKeys(keys);
                }
            }
        }
    });
    screenChangeObservation_ =
        notificationCenter_->addObserver(std::string(applicationDidChangeScreenParametersNotification), nullptr,
                                         &MainActor::executor(), [weak](const Platform::Publishers::Notification&) {
                                             if (const auto self = weak.lock(); self && self->isCovering_) {
                                                 self->coverScreens();
                                             }
                                         });
    coverScreens();
}

void ScreenCleaningOverlayPresenter::coverScreens() {
    const auto screens = screens_->screens();
    const std::optional<std::string> primaryID = screens.empty() ? std::nullopt : screens.front().number;

    Covers covers;
    std::vector<ScreenCleaningDisplay> displays;
    for (const auto& screen : screens) {
        if (!screen.number) {
            logDebug(log_, [] { return std::string("A screen reported no number and cannot be covered"); });
            continue;
        }
        const auto& id = *screen.number;
        std::unique_ptr<CoverWindow> cover;
        bool isNew = false;
        if (const auto existing = windows_.find(id); existing != windows_.end()) {
            cover = std::move(existing->second);
            windows_.erase(existing);
        } else {
            cover = makeCover();
            isNew = true;
        }
        cover->setFrame(screen.frame);
        if (!isNew) {
            cover->orderFrontRegardless();
        } else {
            cover->setCollectionBehavior(newCoverCollectionBehavior);
            if (isIntroRunning_) {
                cover->fadeIn();
            } else {
                cover->orderFrontRegardless();
            }
        }
        covers.emplace(id, std::move(cover));
        displays.push_back({id, primaryID.has_value() && *primaryID == id});
    }
    for (auto& [id, cover] : windows_) {
        cover->orderOut();
        cover->close();
    }
    windows_ = std::move(covers);
    const auto primary = primaryID ? windows_.find(*primaryID) : windows_.end();
    host_->setPrimaryCover(primary != windows_.end() ? primary->second.get() : nullptr);

    askForward(primaryID);
    if (displays != displaysSubject_.value()) {
        displaysSubject_.send(displays);
    }
}

std::unique_ptr<CoverWindow> ScreenCleaningOverlayPresenter::makeCover() const {
    return coverFactory_->makeCover(
        CoverViewState{message_, latestSecondsRemaining_, latestHeldExitKeys_, isIntroRunning_});
}

void ScreenCleaningOverlayPresenter::askForward(const std::optional<std::string>& primaryID) {
    logSnapshot("before the application was asked forward", primaryID);
    bringForward(primaryID);
    foregroundHandback_.cancel();
    foregroundHandback_ =
        scheduler_.schedule(scheduler_.now() + Platform::Concurrency::Duration(foregroundHandbackDelay),
                            [weak = std::weak_ptr<ScreenCleaningOverlayPresenter>(weak_from_this()), primaryID] {
                                if (const auto self = weak.lock(); self && self->isCovering_) {
                                    self->handBackForeground(primaryID);
                                }
                            });
}

void ScreenCleaningOverlayPresenter::bringForward(const std::optional<std::string>& primaryID) {
    if (primaryID) {
        if (const auto primary = windows_.find(*primaryID); primary != windows_.end()) {
            primary->second->makeKeyAndOrderFront();
        }
    }
    host_->activate();
}

void ScreenCleaningOverlayPresenter::handBackForeground(const std::optional<std::string>& primaryID) {
    logSnapshot("a moment after the application was asked forward", primaryID);
    for (const auto& [id, cover] : windows_) {
        cover->setCollectionBehavior(handedBackCollectionBehavior);
    }
    if (const auto policy = takePolicyToRestore()) {
        policyHost_->setActivationPolicy(*policy);
    }
    bringForward(primaryID);
    logSnapshot("after the foreground was taken back", primaryID);
}

void ScreenCleaningOverlayPresenter::logSnapshot(std::string_view moment,
                                                 const std::optional<std::string>& primaryID) const {
    logDebug(log_, [moment = std::string(moment), policy = policyWord(policyHost_->activationPolicy()),
                    active = screens_->isApplicationActive(), separate = screens_->screensHaveSeparateSpaces()] {
        return "Covers " + moment + ", policy " + std::string(policy) + ", app active " + std::string(word(active)) +
               ", separate spaces " + std::string(word(separate));
    });
    // The map keeps its covers sorted by id as text.
    for (const auto& [id, cover] : windows_) {
        logDebug(log_, [id = id, primary = primaryID == id, visible = cover->isVisible(), key = cover->isKeyWindow(),
                        onActiveSpace = cover->isOnActiveSpace()] {
            return "Cover on display " + id + ", primary " + std::string(word(primary)) + ", visible " +
                   std::string(word(visible)) + ", key " + std::string(word(key)) + ", on active space " +
                   std::string(word(onActiveSpace));
        });
    }
}

void ScreenCleaningOverlayPresenter::finishIntro() {
    if (!isIntroRunning_) {
        return;
    }
    isIntroRunning_ = false;
    for (const auto& [id, cover] : windows_) {
        cover->fadeInCopy(copyFadeInSeconds);
    }
}

std::optional<ActivationPolicy> ScreenCleaningOverlayPresenter::takePolicyToRestore() {
    std::lock_guard lock(policyLock_);
    return std::exchange(policyToRestore_, std::nullopt);
}

void ScreenCleaningOverlayPresenter::dismiss() {
    if (!isCovering_) {
        return;
    }
    isCovering_ = false;
    isIntroRunning_ = false;
    countdownObservation_.cancel();
    heldExitKeysObservation_.cancel();
    foregroundHandback_.cancel();
    if (screenChangeObservation_) {
        screenChangeObservation_->remove();
        screenChangeObservation_.reset();
    }
    auto covers = std::make_shared<Covers>(std::exchange(windows_, {}));
    latestSecondsRemaining_.reset();
    latestHeldExitKeys_ = {};
    const auto policy = takePolicyToRestore();

    auto uncover = [covers, policy, policyHost = policyHost_, host = host_, displays = displaysSubject_,
                    weak = std::weak_ptr<ScreenCleaningOverlayPresenter>(weak_from_this())] {
        // A presentation begun since the dismissal has a primary cover of its own.
        if (const auto self = weak.lock(); !self || !self->isCovering_) {
            host->setPrimaryCover(nullptr);
        }
        for (auto& [id, cover] : *covers) {
            cover->orderOut();
            cover->close();
        }
        covers->clear();
        if (policy) {
            policyHost->setActivationPolicy(*policy);
        }
        policyHost->restoreMainWindow();
        host->activate();
        displays.send(std::vector<ScreenCleaningDisplay>{});
    };
    if (MainActor::isCurrent()) {
        uncover();
    } else {
        MainActor::enqueue(std::move(uncover));
    }
}

} // namespace ScreenWipeMode
