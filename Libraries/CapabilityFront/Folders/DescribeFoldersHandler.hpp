#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescription.hpp>
#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>

#include <FolderInsightServiceAPI/FolderQuickLook.hpp>
#include <FolderInsightServiceAPI/NotCoveredReason.hpp>

#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace CapabilityFront {

/// `describe_folders`: what each requested folder is, from the folder index, in lines for the model, the folders
/// document and, with tables on and several folders, a table for the user.
class DescribeFoldersHandler final : public CapabilityHandling {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;
    /// An installed app's display name by bundle identifier; called from pool threads.
    using AppName = std::function<std::optional<std::string>(const std::string& bundleID)>;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// What the host says of Full Disk Access.
    struct FullDiskAccess {
        /// The app that needs the permission.
        std::string app;
        /// Whether it is granted now; called from any thread.
        std::function<bool()> isGranted;

        /// What `isGranted` answers now; an unset test counts as not granted. Read the test only through this.
        [[nodiscard]] bool granted() const { return isGranted && isGranted(); }
    };

    /// One requested folder, with its position in the request counted from 0.
    struct Row {
        struct Described {
            std::ptrdiff_t position = 0;
            FolderDescription description;
            std::optional<std::string> appName;
        };
        struct QuickLook {
            std::ptrdiff_t position = 0;
            FolderInsightServiceAPI::FolderQuickLook look;
        };
        struct NotCovered {
            std::ptrdiff_t position = 0;
            FolderInsightServiceAPI::NotCoveredReason reason;
        };
        struct NotFound {
            std::ptrdiff_t position = 0;
        };
        std::variant<Described, QuickLook, NotCovered, NotFound> value;
    };

    DescribeFoldersHandler(Reader reader, AppName appName, AgentAbilitiesCore::CleanupToolNames toolNames,
                           AgentAbilitiesCore::CapabilityCatalog catalog, bool showsTable,
                           AgentAbilitiesCore::ToolHost host, std::optional<FullDiskAccess> fullDiskAccess, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// The row's line for the model, without a line feed; a quick look reads the clock again.
    [[nodiscard]] std::string line(const Row& row) const;
    [[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::Folders::Folder documentEntry(const Row& row) const;
    /// Folder, Kind, Size, Inside, Last week, Quiet for, Owner.
    [[nodiscard]] std::array<std::string, 7> tableCells(const Row& row) const;
    /// The text, document and display of the rows, as the answer gives them.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult answer(const std::vector<Row>& rows) const;

private:
    Reader reader_;
    AppName appName_;
    AgentAbilitiesCore::CleanupToolNames toolNames_;
    AgentAbilitiesCore::CapabilityCatalog catalog_;
    std::shared_ptr<const FolderTexts::RelatedCapabilities> related_;
    bool showsTable_;
    AgentAbilitiesCore::ToolHost host_;
    std::optional<FullDiskAccess> fullDiskAccess_;
    Clock now_;
};

} // namespace CapabilityFront
