#pragma once

#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>
#include <RuvoModule/Agreements/RuvoTermsEvent.hpp>

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <RuvoModuleInterface/RuvoAgreementsNavigation.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoApplication {
class PlatformController;
}

namespace RuvoModule {

/// What the agreements screen needs of the agreements controller. `access` is read on the main thread and
/// registers for change tracking; `accept` and `retry` wait for the platform, so they run off the main thread.
class AgreementsAccess {
public:
    virtual ~AgreementsAccess() = default;
    [[nodiscard]] virtual RuvoApplication::PlatformAccess access() const = 0;
    [[nodiscard]] virtual std::optional<RuvoApplication::AcceptanceOutcome> accept() = 0;
    virtual void retry() = 0;
};

/// The agreements controller of the application layer.
[[nodiscard]] std::shared_ptr<AgreementsAccess>
agreementsAccess(std::shared_ptr<RuvoApplication::PlatformController> controller);

/// Turns the terms view's events into acceptance, navigation and analytics. Main thread only.
class AgreementsScreenActions {
public:
    /// Runs a job that waits for the platform; by default an unstructured task.
    using BackgroundRunner = std::function<void(std::function<void()>)>;

    AgreementsScreenActions(std::shared_ptr<AgreementsAccess> controller,
                            RuvoModuleInterface::RuvoAgreementsNavigation navigation,
                            std::shared_ptr<AgreementsScreenAnalytics> analytics, BackgroundRunner runner = {});

    void handle(const RuvoTermsEvent& event);

    [[nodiscard]] const std::shared_ptr<AgreementsAccess>& controller() const { return controller_; }
    [[nodiscard]] const std::shared_ptr<AgreementsScreenAnalytics>& analytics() const { return analytics_; }

private:
    /// Holds the controller and the analytics object, never the screen; reports the outcome on the main thread.
    void startAcceptance();

    std::shared_ptr<AgreementsAccess> controller_;
    RuvoModuleInterface::RuvoAgreementsNavigation navigation_;
    std::shared_ptr<AgreementsScreenAnalytics> analytics_;
    BackgroundRunner runner_;
};

} // namespace RuvoModule
