#pragma once

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <DravixPlatformService/DravixPlatformServiceType.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace RuvoApplication {

/// Tells the screens whether the account platform's agreements are accepted, accepts them for the user and tells
/// the host. `access` changes, and the host closures run, only on the main thread; the operations wait for the
/// platform off it, so call them from a task, not from the main thread itself. Every platform failure becomes a
/// state: `network` shows as `noConnection`, anything else as `unexpected`, and a missing or unknown credential
/// first withdraws the host's acceptance.
class PlatformController : public std::enable_shared_from_this<PlatformController> {
public:
    /// Made on the main thread. `isAccepted` gives the starting point and is not kept; `setAccepted` tells the host.
    /// Re-reads the state on every credential change until released. `clock` times the pauses of `accept()`.
    [[nodiscard]] static std::shared_ptr<PlatformController>
    make(std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
         const std::function<bool()>& isAccepted, std::function<void(bool)> setAccepted,
         std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~PlatformController();
    PlatformController(const PlatformController&) = delete;
    PlatformController& operator=(const PlatformController&) = delete;

    /// Read on the main thread; the read registers for change tracking.
    [[nodiscard]] PlatformAccess access() const { return access_.get(); }

    /// From `failed`: load again; in `loading`: load without changing `access`; in `accepted`: check it.
    void refresh();
    /// From `failed` only: load again.
    void retry();
    /// In `accepted` only: check that it still holds.
    void recheck();
    /// From `pending` or `acceptFailed`: accept the agreements; absent from any other state. An acceptance still
    /// in progress is asked again up to five times, half a second apart.
    [[nodiscard]] std::optional<AcceptanceOutcome> accept();

private:
    struct Private {};

public:
    PlatformController(Private, std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform,
                       bool accepted, std::function<void(bool)> setAccepted,
                       std::shared_ptr<const Platform::Concurrency::Clock> clock);

private:
    /// Main thread only. An equal value is kept without notifying.
    void setAccess(PlatformAccess access);
    /// Main thread only: tells the host of a credential failure and names the failure for the screens.
    AgreementsFailure mapFailure(const std::exception_ptr& failure);
    /// After `access` was set to `loading`.
    void load();
    /// While `access` is `accepted`.
    void checkAccepted();

    std::shared_ptr<DravixPlatformService::DravixPlatformServiceType> platform_;
    std::function<void(bool)> setAccepted_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    Platform::Concurrency::Observed<PlatformAccess> access_; // main thread only
    std::optional<Platform::Concurrency::Task<void>> credentialTask_;
};

} // namespace RuvoApplication
