#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/MacProfile.hpp>
#include <CapabilityFront/Folders/FolderIndexReaderUnavailable.hpp>
#include <CapabilityFront/Folders/FolderIndexReading.hpp>
#include <CapabilityFront/Folders/OverviewAnswerTexts.hpp>

#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace CapabilityFront {

/// `get_mac_profile`: what takes the space in the home folder, from the folder index, in lines for the model, the
/// profile document and, with tables on, a table for the user.
class MacProfileHandler final : public CapabilityHandling {
public:
    using Reader = std::expected<std::shared_ptr<const FolderIndexReading>, FolderIndexReaderUnavailable>;
    using AppName = OverviewAnswerTexts::AppName;
    using AppNames = OverviewAnswerTexts::AppNames;
    using Clock = std::function<Platform::Foundation::Date()>;

    /// The smallest dormant folder the profile names: 500 MB in powers of 1000.
    static constexpr std::int64_t dormantMinimumSizeBytes = 500'000'000;

    MacProfileHandler(Reader reader, AppName appName, bool showsTable, Clock now);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    [[nodiscard]] std::string text(const MacProfile& profile, const AppNames& names) const;
    [[nodiscard]] static AgentAbilitiesCore::ResultSchemaV2::Profile document(const MacProfile& profile,
                                                                              const AppNames& names);
    [[nodiscard]] static std::string table(const MacProfile& profile);
    /// The success with text, document and, with tables on, the table.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult answer(const MacProfile& profile, const AppNames& names) const;

private:
    Reader reader_;
    AppName appName_;
    bool showsTable_;
    Clock now_;
};

} // namespace CapabilityFront
