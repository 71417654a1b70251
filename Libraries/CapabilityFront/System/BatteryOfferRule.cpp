/*
 * Runs one app through a chain of checks in which the first match decides, so their order carries
 * meaning. Apps that are not the user's to manage leave first, then apps in use, then small
 * consumers. What remains can earn an uninstall or quit offer, with uninstalling tested before
 * quitting.
 */
#include <CapabilityFront/System/BatteryOfferRule.hpp>

namespace CapabilityFront::BatteryOfferRule {

using Action = AgentAbilitiesCore::ResultSchemaV2::Battery::App::Action;
using Reason = AgentAbilitiesCore::ResultSchemaV2::Battery::App::Reason;

Classification classify(const EnergyConsumerSignals& app, std::int64_t sharePercent, Platform::Foundation::Date now,
                        std::optional<std::int64_t> windowMinutes) {
    if (app.isApple || app.isOwn || app.bundleID.empty()) {
        return {Action::none, Reason::notTheUsers};
    }
    // A 20-minute window discards the figure, leaving only isFrontmost to show use; without a
    // window the figure is kept.
    const auto foreground =
        windowMinutes && *windowMinutes < shortestWindowMinutes ? std::nullopt : app.foregroundMinutes;
    if (app.isFrontmost || (foreground && *foreground >= inUseForegroundMinutes)) {
        return {Action::none, Reason::inUse};
    }
    const bool holdsAwakeLong = app.wakeHoldMinutes && *app.wakeHoldMinutes >= wakeHoldMinutes;
    if (sharePercent < minorSharePercent && !holdsAwakeLong) {
        return {Action::none, Reason::minor};
    }
    // The dereferences of foreground further down depend on this return.
    if (!foreground) {
        return holdsAwakeLong ? Classification{Action::quit, Reason::keepsMacAwake}
                              : Classification{Action::none, Reason::unknownUse};
    }
    // Compared as seconds in a double, so an app opened exactly 182 days ago counts.
    constexpr double unusedSeconds = static_cast<double>(unusedDays) * 86'400;
    if (*foreground < backgroundForegroundMinutes && app.lastOpened &&
        now.timeIntervalSince(*app.lastOpened) >= unusedSeconds) {
        return {Action::uninstall, Reason::unused};
    }
    if (holdsAwakeLong && app.isRunning) {
        return {Action::quit, Reason::keepsMacAwake};
    }
    // Seven minutes in front is neither in use nor background work, so without a long wake hold it
    // ends as noSignal.
    if (*foreground < backgroundForegroundMinutes && app.isRunning) {
        return {Action::quit, Reason::worksInBackground};
    }
    return {Action::none, Reason::noSignal};
}

} // namespace CapabilityFront::BatteryOfferRule
