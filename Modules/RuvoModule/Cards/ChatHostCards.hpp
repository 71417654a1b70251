#pragma once

#include <RuvoModule/Cards/ChatOptionsCards.hpp>

#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCard.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>
#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace RuvoModule {

/// The chat's presenter behind the host-card relay: each card the cleaner's capability handlers show is converted
/// into the chat's own card and handed to the confirmation-card service, which places it in the running turn and
/// waits for the user; the answer comes back in the capability layer's words. Nothing is removed unless the service
/// answers that the user confirmed the card the handler placed. Keeps no state of its own; any thread.
class ChatHostCards final : public AgentAbilitiesCore::HostCardPresenting {
public:
    using CapabilityCard = AgentAbilitiesCore::CleanupConfirmationCard;
    using CapabilityFolderCard = AgentAbilitiesCore::FolderCard;
    using Service = RuvoApplication::ConfirmationCardService;

    /// `optionsCards`, when given, remembers the options of every folder card shown.
    ChatHostCards(std::shared_ptr<Service> service, std::shared_ptr<ChatOptionsCards> optionsCards)
        : service_(std::move(service)), optionsCards_(std::move(optionsCards)) {}

    using CleanupConfirmationCardPresenting::confirm;

    bool confirm(const CapabilityCard& card, OnToggle onToggle) override;
    bool confirm(const CapabilityCard& card, OnToggle onToggle, OnReview onReview) override;
    AgentAbilitiesCore::CleanupConfirmationCardAnswer answer(const CapabilityCard& card, OnToggle onToggle,
                                                             std::optional<OnReview> onReview) override;
    void redraw(const CapabilityCard& card) override;
    void progress(const UUID& cardID, double fraction) override;
    void finish(const UUID& cardID, const AgentAbilitiesCore::CleanupConfirmationCardOutcome& outcome) override;
    void finish(const UUID& cardID, const AgentAbilitiesCore::CleanupConfirmationCardOutcome& outcome,
                const std::map<std::string, std::string>& freedRows) override;
    void settle(const UUID& cardID, bool confirmed) override;
    AgentAbilitiesCore::CleanupConfirmationCardAnswer ask(const CapabilityCard& card) override;
    void stoppable(const UUID& cardID, OnStop onStop) override;
    bool show(const CapabilityFolderCard& card) override;

    // The conversions, pure and total. A converted card starts pending, at revision 0, without progress, failure
    // details or stopped rows.
    [[nodiscard]] static RuvoDomain::ConfirmationCard domainCard(const CapabilityCard& card);
    [[nodiscard]] static RuvoDomain::FolderCard domainCard(const CapabilityFolderCard& card);
    [[nodiscard]] static Service::Outcome
    serviceOutcome(const AgentAbilitiesCore::CleanupConfirmationCardOutcome& outcome);
    [[nodiscard]] static AgentAbilitiesCore::CleanupConfirmationCardAnswer capabilityAnswer(Service::Answer answer);

private:
    [[nodiscard]] static Service::ToggleHandler adapted(OnToggle onToggle);
    [[nodiscard]] static Service::ReviewHandler adapted(const UUID& cardID, OnReview onReview);

    std::shared_ptr<Service> service_;
    std::shared_ptr<ChatOptionsCards> optionsCards_;
};

} // namespace RuvoModule
