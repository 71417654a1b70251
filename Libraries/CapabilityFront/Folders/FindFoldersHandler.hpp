#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <memory>

namespace CapabilityFront {

/// `find_folders`: for each name the user said, the home folders that carry it (at most 10 listed, with how many
/// there are) or, when none does, the close names; one compact JSON text for the model.
class FindFoldersHandler final : public CapabilityHandling {
public:
    FindFoldersHandler(std::shared_ptr<const FolderSearch> search, AgentAbilitiesCore::SizeFormat sizes);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override;
    /// A blank name fails the whole call before anything is searched; cancellation is looked at once, after the
    /// search has answered.
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    std::shared_ptr<const FolderSearch> search_;
    AgentAbilitiesCore::SizeFormat sizes_;
};

} // namespace CapabilityFront
