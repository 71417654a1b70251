/*
 * Turns a list of app names into one request to the quitting port, and the port's answer into a
 * capability result. handle turns away a list without a usable name before the port is called,
 * maps the busy and cancelled answers to failures and hands real results to answerText, which
 * writes a line per app. An app that was refused or left running is still part of a successful
 * result.
 */
#include <CapabilityFront/System/QuitAppsHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/QuitAppsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

namespace {

std::string_view outcomeLine(AppQuitOutcome outcome) {
    switch (outcome) {
    case AppQuitOutcome::quit:
        return "quit";
    case AppQuitOutcome::leftRunning:
        return "still running \u2014 the user left it open, or it is waiting for an answer in its own window";
    case AppQuitOutcome::notRunning:
        return "not running";
    case AppQuitOutcome::refused:
        return "not quit \u2014 Sparrowick never quits this app";
    }
    // Reached just by a value outside the cases above; the app's line then ends after the colon.
    return {};
}

} // namespace

QuitAppsHandler::QuitAppsHandler(std::shared_ptr<AppQuittingPort> port)
    : id_(CapabilityID::quitApps), port_(std::move(port)) {}

std::string QuitAppsHandler::answerText(const AppQuitResults& answer) {
    // all_of also holds for an empty list, so no results at all reads as nothing running, and a
    // timed-out sheet goes unmentioned then.
    if (std::ranges::all_of(answer.results, [](const AppQuitResult& result) {
            return result.outcome() == AppQuitOutcome::notRunning;
        })) {
        return std::string(QuitAppsTool::Texts::nothingRunning);
    }
    std::string text;
    if (answer.sheetTimedOut) {
        text.append(timedOutLine).push_back('\n');
    }
    for (const auto& result : answer.results) {
        text.append(result.name()).append(": ").append(outcomeLine(result.outcome())).push_back('\n');
    }
    text.append(QuitAppsTool::Texts::instruction);
    return text;
}

CapabilityResult QuitAppsHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                         const Progress&) const {
    const auto apps =
        arguments.strings(SparrowickCapabilityCatalog::parameterApps).value_or(std::vector<std::string>{});
    // A missing argument, an empty list and a list of blank names all fail here. One real name is
    // enough to go on, and the list is passed on whole, blanks included.
    if (std::ranges::all_of(apps, [](const std::string& app) {
            return Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(app).empty();
        })) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("apps", "Name at least one app"));
    }
    const auto answer = port_->quitApps(apps);
    if (std::holds_alternative<AppQuitBusy>(answer)) {
        return CapabilityResult::failure(CapabilityFailure::busy());
    }
    if (std::holds_alternative<AppQuitCancelled>(answer)) {
        return CapabilityResult::failure(CapabilityFailure::cancelled());
    }
    return CapabilityResult::success(CapabilityPayload::message(answerText(std::get<AppQuitResults>(answer))));
}

} // namespace CapabilityFront
