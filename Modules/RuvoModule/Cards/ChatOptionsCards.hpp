#pragma once

#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <RuvoHarness/Model/UserInteractionDelegate.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Core/Error.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace RuvoModule {

/// The chat's answer to the model's questions: a choice question becomes an options card in the running turn,
/// whose rows are the choices; the pick comes back as the user's next request, so the question itself always ends
/// cancelled. Other questions are refused, and so is every permission prompt. Also remembers the options that
/// folder cards offered, so a later choice among their titles shows each with its size and verb.
///
/// An actor: its state sits behind one lock, released while the service waits for the user. Held by
/// `std::shared_ptr`; it never keeps the service alive.
class ChatOptionsCards final : public RuvoHarness::UserInteractionDelegate {
public:
    using Option = AgentAbilitiesCore::FolderCard::Option;

    /// Why a question was refused.
    class Failure final : public Platform::Core::Error {
    public:
        enum class Case { choiceOnly };

        [[nodiscard]] static Failure choiceOnly() { return Failure(Case::choiceOnly); }
        [[nodiscard]] Case kind() const { return case_; }
        [[nodiscard]] std::string description() const override;
        friend bool operator==(const Failure& a, const Failure& b) noexcept { return a.case_ == b.case_; }

    private:
        explicit Failure(Case kind) : case_(kind) {}
        Case case_;
    };

    /// Binds the service that shows the cards; held weakly.
    void setService(const std::shared_ptr<RuvoApplication::ConfirmationCardService>& service);

    /// Stores each option under its title, a later one replacing an earlier one of the same title.
    void remember(const std::vector<Option>& options);

    /// Throws `Failure::choiceOnly` for any mode but a choice (before looking at the service),
    /// `UserInteractionError::noDelegateAvailable` without a live service, and otherwise, once the service has
    /// answered the shown card, `UserInteractionError::canceled`. Never returns.
    [[nodiscard]] RuvoHarness::UserAnswer askUser(const std::string& question,
                                                  const RuvoHarness::AskUserOptions& options,
                                                  const std::optional<std::string>& context) override;

    /// Refuses at once; shows nothing.
    [[nodiscard]] RuvoHarness::PromptDecision promptForPermission(const RuvoHarness::ToolInvocation&) override {
        return RuvoHarness::PromptDecision::deny;
    }

    /// The card a choice question shows, from the options remembered now.
    [[nodiscard]] RuvoDomain::ConfirmationCard optionsCard(const std::string& question,
                                                           const std::vector<std::string>& choices);

private:
    [[nodiscard]] RuvoDomain::ConfirmationCard makeCard(const std::string& question,
                                                        const std::vector<std::string>& choices) const;

    Platform::Concurrency::ActorLock lock_;
    std::weak_ptr<RuvoApplication::ConfirmationCardService> service_; // guarded by lock_
    std::unordered_map<std::string, Option> rows_;                    // guarded by lock_
};

} // namespace RuvoModule
