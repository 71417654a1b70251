/*
 * Builds the profile that tells cleanup handlers how their host behaves: its response kind, tool
 * names, way of confirming, text budget and optional services. The two named factories fill one
 * shared constructor with a fixed combination for each host.
 */
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

// Each by-value argument is moved into exactly one member, so the result does not depend on the
// order in which the members are declared.
CleanupHostProfile::CleanupHostProfile(CapabilityHost response, CleanupToolNames toolNames, Confirmation confirmation,
                                       std::optional<FullDiskAccess> fullDiskAccess,
                                       std::optional<std::size_t> textBudget, SizeFormat sizes, bool showsHostCards,
                                       std::shared_ptr<FolderCardPort> folderCards,
                                       std::optional<ScanTool::Facts> scanFacts,
                                       std::optional<ProtectedApps> protectedApps,
                                       std::shared_ptr<FolderSearch> folderSearch)
    : response_(response), toolNames_(std::move(toolNames)), confirmation_(std::move(confirmation)),
      fullDiskAccess_(std::move(fullDiskAccess)), textBudget_(textBudget), sizes_(std::move(sizes)),
      showsHostCards_(showsHostCards), folderCards_(std::move(folderCards)), scanFacts_(std::move(scanFacts)),
      protectedApps_(std::move(protectedApps)), folderSearch_(std::move(folderSearch)) {}

CleanupHostProfile CleanupHostProfile::inAppChat(std::shared_ptr<CleanupConfirmationPort> confirmation,
                                                 CleanupToolNames toolNames,
                                                 std::shared_ptr<FolderCardPort> folderCards,
                                                 std::optional<FullDiskAccess> fullDiskAccess, SizeFormat sizes,
                                                 std::shared_ptr<FolderSearch> folderSearch) {
    // The chat confirms through the port's card, has no text budget, shows no host cards and names
    // no protected apps; the two nullopt values and the false stand for these.
    return CleanupHostProfile(CapabilityHost::inAppChat, std::move(toolNames),
                              Confirmation::card(std::move(confirmation)), std::move(fullDiskAccess), std::nullopt,
                              std::move(sizes), false, std::move(folderCards), ScanTool::Facts::chat(), std::nullopt,
                              std::move(folderSearch));
}

CleanupHostProfile CleanupHostProfile::rSkill(std::optional<FullDiskAccess> fullDiskAccess) {
    // Here the host itself asks for confirmation, a text budget applies and host cards are shown.
    // Folder cards and folder search are null, so code that takes a profile of either kind has to
    // allow for their absence.
    return CleanupHostProfile(CapabilityHost::rSkill, CleanupToolNames::bare, Confirmation::hostAsks(),
                              std::move(fullDiskAccess), rSkillTextBudget, SizeFormat::sizeText, true, nullptr,
                              ScanTool::Facts::rSkill(), ProtectedApps::rSkill(), nullptr);
}

const CleanupHostProfile& CleanupHostProfile::rSkill() {
    // Passing nullopt selects the overload with a parameter; an empty call would recurse into this
    // one. The static is built once, on first use, and the returned reference stays valid until
    // program exit.
    static const auto profile = rSkill(std::nullopt);
    return profile;
}

} // namespace CapabilityFront
