#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupConfirmationPort.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupOfferCandidate.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>

#include <Platform/Foundation/Date.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// "clean_up" in the in-app chat: prepares from a fresh report, asks the user on the host's confirmation card,
/// cleans the confirmed selection with progress on the card, closes the card with the amounts, tells the ledger
/// what happened and answers the clean document with the other scans worth cleaning next. One clean per scan at a
/// time: copies of one handler share the record of running cleans.
class ChatCleanUpHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// The arguments besides the scan ID.
    struct Arguments {
        std::optional<CleanupTreeFilter> filter;
        AgentAbilitiesCore::CleanupTreeView view = AgentAbilitiesCore::CleanupTreeView::all;
        /// Names of permissions the model already asked the user for.
        std::set<std::string> permissionsAsked;
        /// The clean is one step of a guided clean-up.
        bool guidedStep = false;
        friend bool operator==(const Arguments&, const Arguments&) = default;
    };

    /// Without a ledger nothing is recorded and no other scans are offered.
    ChatCleanUpHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                       std::shared_ptr<CleanupScanLedger> ledger, Clock now = Platform::Foundation::Date::now);

    /// The first refused argument fails: filter, then view.
    [[nodiscard]] static std::expected<Arguments, AgentAbilitiesCore::CapabilityFailure>
    arguments(const AgentAbilitiesCore::CapabilityArguments& arguments);
    /// The key a running clean is known by: spaces and tabs trimmed, lower-cased.
    [[nodiscard]] static std::string runningKey(std::string_view scanID);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    class RunningCleans;
    using Failure = AgentAbilitiesCore::CapabilityFailure;

    /// The report the card is shown for, or why the clean stops before the card.
    [[nodiscard]] std::expected<CleanupScanReport, Failure> prepare(const std::string& scanID,
                                                                    const Arguments& arguments) const;
    /// The claimed clean: the card, the clean and the answer.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult run(const std::string& scanID, const Arguments& arguments,
                                                           CleanupConfirmationPort& card,
                                                           const std::shared_ptr<CleanupConfirmationPort>& cardOwner,
                                                           const Progress& progress) const;
    /// What the clean answers after the engine cleaned.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult cleaned(const CleanupTreeCleanResult& result,
                                                               const CleanupScanReport& confirmed,
                                                               CleanupConfirmationPort& card) const;
    /// The other scans to offer, none without a ledger; forgets the scans the host let go first.
    [[nodiscard]] std::vector<CleanupOfferCandidate> otherScans(const std::vector<std::string>& excluding) const;

    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    std::shared_ptr<CleanupScanLedger> ledger_;
    Clock now_;
    std::shared_ptr<RunningCleans> running_;
};

} // namespace CapabilityFront
