#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/AppFootprint.hpp>
#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>
#include <CapabilityFront/Folders/OverviewAnswerTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/ResultSchema/AppFootprint.hpp>

#include <Platform/Foundation/Date.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace CapabilityFront {

/// `get_app_footprint`: how much of the home folder each app the index is sure of owns, with macOS and the
/// owner-not-sure folders as one total each, in lines for the model, the app-footprint document and, with tables
/// on, a table for the user.
class AppFootprintHandler final : public CapabilityHandling {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;
    using AppName = OverviewAnswerTexts::AppName;
    /// Installed apps' names by bundle identifier, already cleaned to one line.
    using AppNames = OverviewAnswerTexts::AppNames;
    using Clock = std::function<Platform::Foundation::Date()>;

    AppFootprintHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                        AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                        AgentAbilitiesCore::ToolHost host, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// The host's names of the installed-app owners, one call each, kept when they make a line of at most 80
    /// characters.
    [[nodiscard]] static AppNames names(const AppFootprint& footprint, const AppName& appName);

    [[nodiscard]] std::string text(const AppFootprint& footprint, const AppNames& names) const;
    [[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::AppFootprint document(const AppFootprint& footprint,
                                                                            const AppNames& names) const;
    [[nodiscard]] static std::string table(const AppFootprint& footprint, const AppNames& names);
    /// The success with text, document and, with tables on, the table.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult answer(const AppFootprint& footprint,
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
