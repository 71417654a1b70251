#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Folders/FolderCardPort.hpp>

#include <memory>

namespace CapabilityFront {

/// `show_folder_card`: checks the card and its fixes, asks the host's card port to show it once and tells the model
/// whether it is shown.
class ShowFolderCardHandler final : public CapabilityHandling {
public:
    /// `folderCards` is empty when the host shows no folder cards.
    explicit ShowFolderCardHandler(std::shared_ptr<FolderCardPort> folderCards)
        : folderCards_(std::move(folderCards)) {}

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    std::shared_ptr<FolderCardPort> folderCards_;
};

} // namespace CapabilityFront
