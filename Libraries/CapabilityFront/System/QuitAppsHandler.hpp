#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/System/AppQuittingPort.hpp>

#include <memory>

namespace CapabilityFront {

/// "quit_apps": hands the names to the host's quit sheet and words what became of each app.
class QuitAppsHandler final : public CapabilityHandling {
public:
    static constexpr std::string_view timedOutLine =
        "Sparrowick closed its quit sheet after 2 minutes without an answer.";

    explicit QuitAppsHandler(std::shared_ptr<AppQuittingPort> port);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// The text the model reads for the host's results.
    [[nodiscard]] static std::string answerText(const AppQuitResults& answer);

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<AppQuittingPort> port_;
};

} // namespace CapabilityFront
