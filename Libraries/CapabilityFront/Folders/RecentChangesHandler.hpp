#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RecentChanges.hpp>
#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/OverviewAnswerTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/ResultSchema/RecentChanges.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// `get_recent_changes`: the home folders written to in the last few days, most active first, from the folder
/// index, in lines for the model, the recent-changes document and, with tables on, a table for the user. The lines
/// count writes and deletes and never state an amount written.
class RecentChangesHandler final : public CapabilityHandling {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;
    using AppName = OverviewAnswerTexts::AppName;
    using AppNames = OverviewAnswerTexts::AppNames;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// The window without a "days" argument.
    static constexpr std::ptrdiff_t defaultDays = 7;

    RecentChangesHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                         AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                         AgentAbilitiesCore::ToolHost host, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    [[nodiscard]] std::string text(const RecentChanges& changes, const AppNames& names) const;
    [[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::RecentChanges document(const RecentChanges& changes,
                                                                             const AppNames& names) const;
    /// None without listed folders.
    [[nodiscard]] static std::optional<std::string> table(const RecentChanges& changes, const AppNames& names);
    /// The success with text, document and, with tables on, the table.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult answer(const RecentChanges& changes,
                                                              const AppNames& names) const;

private:
    Reader reader_;
    AppName appName_;
    AgentAbilitiesCore::CleanupToolNames toolNames_;
    AgentAbilitiesCore::CapabilityCatalog catalog_;
    std::shared_ptr<const FolderTexts::RelatedCapabilities> related_;
    bool showsTable_;
    AgentAbilitiesCore::ToolHost host_;
    Clock now_;
};

} // namespace CapabilityFront
