#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSettings.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The in-app chat's scans: "scan_cleanup", "scan_applications", "scan_heap_view" and "scan_performance". Turns
/// the arguments into categories and filters, refuses while Full Disk Access notices are unasked, scans through
/// the port, reads the new scan's report, remembers the scan in the ledger and answers the scan document with its
/// summary and page.
class ChatScanHandler final : public CapabilityHandling {
public:
    using Clock = std::function<Platform::Foundation::Date()>;

    /// What one tool's arguments may ask for.
    struct Scope {
        /// One accepted value of the scope's argument and what it scans.
        struct Value {
            std::string key;
            std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories;
            friend bool operator==(const Value&, const Value&) = default;
        };
        /// What one call asks the port to scan.
        struct Resolved {
            std::vector<AgentAbilitiesCore::CleanupTreeCategory> categories;
            CleanupTreeFilters filters;
            friend bool operator==(const Resolved&, const Resolved&) = default;
        };

        /// "categories" or "tasks".
        std::string parameter;
        /// In vocabulary order.
        std::vector<Value> values;
        /// The junk groups "groups" may name; empty when the tool takes none.
        std::vector<CleanupTreeGroup> groups;
        /// The tool takes "apps".
        bool isApplicationsModule = false;
        /// The tool takes "folder".
        bool takesFolder = false;

        /// The categories and filters the arguments ask for; the first refused argument fails.
        [[nodiscard]] std::expected<Resolved, AgentAbilitiesCore::CapabilityFailure>
        resolve(const AgentAbilitiesCore::CapabilityArguments& arguments) const;

        friend bool operator==(const Scope&, const Scope&) = default;
    };

    [[nodiscard]] static ChatScanHandler cleanup(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                                 std::shared_ptr<CleanupScanLedger> ledger, Clock now);
    [[nodiscard]] static ChatScanHandler applications(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                                      std::shared_ptr<CleanupScanLedger> ledger, Clock now);
    [[nodiscard]] static ChatScanHandler heapView(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                                  std::shared_ptr<CleanupScanLedger> ledger, Clock now);
    [[nodiscard]] static ChatScanHandler performance(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                                     std::shared_ptr<CleanupScanLedger> ledger, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] const Scope& scope() const noexcept { return *scope_; }
    [[nodiscard]] const CleanupScanSettings& settings() const noexcept { return settings_; }

    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    ChatScanHandler(AgentAbilitiesCore::CapabilityID id, const Scope& scope, std::shared_ptr<CleanupTreePort> port,
                    CleanupHostProfile host, CleanupScanSettings settings, std::shared_ptr<CleanupScanLedger> ledger,
                    Clock now);

    /// A scan's "folder_not_found" offers the folders the folder search knows by that name.
    [[nodiscard]] AgentAbilitiesCore::CapabilityFailure
    withFolderCandidates(AgentAbilitiesCore::CapabilityFailure failure) const;

    AgentAbilitiesCore::CapabilityID id_;
    /// Built once per tool and shared.
    const Scope* scope_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
    CleanupScanSettings settings_;
    std::shared_ptr<CleanupScanLedger> ledger_;
    Clock now_;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::ChatScanHandler::Scope::Value> {
    std::size_t operator()(const CapabilityFront::ChatScanHandler::Scope::Value& value) const;
};
template <> struct std::hash<CapabilityFront::ChatScanHandler::Scope::Resolved> {
    std::size_t operator()(const CapabilityFront::ChatScanHandler::Scope::Resolved& resolved) const;
};
template <> struct std::hash<CapabilityFront::ChatScanHandler::Scope> {
    std::size_t operator()(const CapabilityFront::ChatScanHandler::Scope& scope) const;
};
