#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/DormantSpace.hpp>
#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/OverviewAnswerTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/ResultSchema/DormantSpace.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CapabilityFront {

/// `find_dormant_space`: the largest home folders that stay untouched, from the folder index, in lines for the
/// model, the dormant-space document and, with tables on, a table for the user.
class DormantSpaceHandler final : public CapabilityHandling {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;
    using AppName = OverviewAnswerTexts::AppName;
    using AppNames = OverviewAnswerTexts::AppNames;
    using Clock = std::function<Platform::Foundation::Date()>;

    DormantSpaceHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                        AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                        AgentAbilitiesCore::ToolHost host, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// "no activity in the last 90 days and no file changed for 180 days or more", made once.
    [[nodiscard]] static const std::string& rulePhrase();
    /// "3 of 12 subfolders untouched"; none without a subfolder record.
    [[nodiscard]] static std::optional<std::string>
    subfoldersNote(const std::optional<DormantFolder::Subfolders>& subfolders);

    [[nodiscard]] std::string text(const DormantSpace& space, std::int64_t minimumSizeBytes,
                                   const AppNames& names) const;
    [[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::DormantSpace
    document(const DormantSpace& space, std::int64_t minimumSizeBytes, const AppNames& names) const;
    /// None without listed folders.
    [[nodiscard]] std::optional<std::string> table(const DormantSpace& space, const AppNames& names) const;
    /// The success with text, document and, with tables on, the table.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult answer(const DormantSpace& space, std::int64_t minimumSizeBytes,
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
