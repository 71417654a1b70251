#pragma once

#include <CapabilityFront/Cleanup/ProtectedApps.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace CapabilityFront {

class CleanupConfirmationPort;
class FolderCardPort;
class FolderSearch;

/// What differs per capability host for the cleanup and system handlers. An immutable value that handlers copy at
/// construction and only read.
class CleanupHostProfile {
public:
    /// How a destructive step is confirmed: on the handler's own card, or by the caller before the call.
    class Confirmation {
    public:
        struct Card {
            std::shared_ptr<CleanupConfirmationPort> port;
        };
        struct HostAsks {};
        using Value = std::variant<Card, HostAsks>;

        [[nodiscard]] static Confirmation card(std::shared_ptr<CleanupConfirmationPort> port) {
            return Confirmation(Card{std::move(port)});
        }
        [[nodiscard]] static Confirmation hostAsks() { return Confirmation(HostAsks{}); }

        [[nodiscard]] const Value& value() const noexcept { return value_; }
        /// The card's port; none when the host asks.
        [[nodiscard]] const std::shared_ptr<CleanupConfirmationPort>* cardPort() const noexcept {
            const auto* card = std::get_if<Card>(&value_);
            return card == nullptr ? nullptr : &card->port;
        }
        [[nodiscard]] bool isHostAsks() const noexcept { return std::holds_alternative<HostAsks>(value_); }

    private:
        explicit Confirmation(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    /// How Full Disk Access is reported to the model.
    struct FullDiskAccess {
        /// The application that must hold the access, named in permission texts.
        std::string app;
        /// Asked afresh each time; must be safe to call from several threads at once.
        std::function<bool()> isGranted;

        /// What `isGranted` answers now; an unset test counts as not granted. Read the test only through this.
        [[nodiscard]] bool granted() const { return isGranted && isGranted(); }
    };

    static constexpr std::size_t rSkillTextBudget = 8192;

    /// Every field; `sizes` comes right after `textBudget`.
    CleanupHostProfile(AgentAbilitiesCore::CapabilityHost response, AgentAbilitiesCore::CleanupToolNames toolNames,
                       Confirmation confirmation, std::optional<FullDiskAccess> fullDiskAccess,
                       std::optional<std::size_t> textBudget, AgentAbilitiesCore::SizeFormat sizes, bool showsHostCards,
                       std::shared_ptr<FolderCardPort> folderCards,
                       std::optional<AgentAbilitiesCore::ScanTool::Facts> scanFacts,
                       std::optional<ProtectedApps> protectedApps, std::shared_ptr<FolderSearch> folderSearch);

    /// The in-app chat: JSON in the text, its own card, no text budget, the chat's facts.
    [[nodiscard]] static CleanupHostProfile
    inAppChat(std::shared_ptr<CleanupConfirmationPort> confirmation, AgentAbilitiesCore::CleanupToolNames toolNames,
              std::shared_ptr<FolderCardPort> folderCards, std::optional<FullDiskAccess> fullDiskAccess,
              AgentAbilitiesCore::SizeFormat sizes, std::shared_ptr<FolderSearch> folderSearch);
    /// The skill host: the caller asks, bare tool names, the text budget, host cards and protected apps.
    [[nodiscard]] static CleanupHostProfile rSkill(std::optional<FullDiskAccess> fullDiskAccess);
    /// The skill host without Full Disk Access handling. Built once.
    [[nodiscard]] static const CleanupHostProfile& rSkill();

    [[nodiscard]] const AgentAbilitiesCore::CapabilityHost& response() const noexcept { return response_; }
    [[nodiscard]] const AgentAbilitiesCore::CleanupToolNames& toolNames() const noexcept { return toolNames_; }
    [[nodiscard]] const Confirmation& confirmation() const noexcept { return confirmation_; }
    [[nodiscard]] const std::optional<FullDiskAccess>& fullDiskAccess() const noexcept { return fullDiskAccess_; }
    [[nodiscard]] std::optional<std::size_t> textBudget() const noexcept { return textBudget_; }
    [[nodiscard]] const AgentAbilitiesCore::SizeFormat& sizes() const noexcept { return sizes_; }
    [[nodiscard]] bool showsHostCards() const noexcept { return showsHostCards_; }
    [[nodiscard]] const std::shared_ptr<FolderCardPort>& folderCards() const noexcept { return folderCards_; }
    [[nodiscard]] const std::optional<AgentAbilitiesCore::ScanTool::Facts>& scanFacts() const noexcept {
        return scanFacts_;
    }
    [[nodiscard]] const std::optional<ProtectedApps>& protectedApps() const noexcept { return protectedApps_; }
    [[nodiscard]] const std::shared_ptr<FolderSearch>& folderSearch() const noexcept { return folderSearch_; }

    /// The variant of tool texts: the skill host's exactly when rules are in skills.
    [[nodiscard]] AgentAbilitiesCore::ToolHost textHost() const noexcept {
        return response_.rulesInSkills ? AgentAbilitiesCore::ToolHost::rSkill : AgentAbilitiesCore::ToolHost::chat;
    }
    /// The chat's handlers serve only a response equal to the chat's in all four flags.
    [[nodiscard]] bool servesChat() const noexcept {
        return response_ == AgentAbilitiesCore::CapabilityHost::inAppChat;
    }

private:
    AgentAbilitiesCore::CapabilityHost response_;
    AgentAbilitiesCore::CleanupToolNames toolNames_;
    Confirmation confirmation_;
    std::optional<FullDiskAccess> fullDiskAccess_;
    std::optional<std::size_t> textBudget_;
    AgentAbilitiesCore::SizeFormat sizes_;
    bool showsHostCards_;
    std::shared_ptr<FolderCardPort> folderCards_;
    std::optional<AgentAbilitiesCore::ScanTool::Facts> scanFacts_;
    std::optional<ProtectedApps> protectedApps_;
    std::shared_ptr<FolderSearch> folderSearch_;
};

} // namespace CapabilityFront
