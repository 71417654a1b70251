#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupCase.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The ready-made clean-up requests offered under the chat input, one per clean-up case but the uninstaller.
namespace CleanupCaseTips {

using CaseID = AgentAbilitiesCore::CleanupCase::ID;

struct Tip {
    CaseID id;
    /// The localised request submitted when the tip is chosen.
    std::string request;

    friend bool operator==(const Tip&, const Tip&) = default;
};

/// The eleven offered cases, trash bins first.
[[nodiscard]] std::span<const CaseID> standardOrder();

/// The cases never picked in standard order, then the picked ones most recent first. `picked` is most recent first;
/// of a repeated case only its last occurrence counts.
[[nodiscard]] std::vector<Tip> tips(const std::vector<CaseID>& picked);

/// None for the uninstaller.
[[nodiscard]] std::optional<Tip> tip(CaseID forCase);

/// The tip whose request is exactly `forRequest`, looked for in standard order.
[[nodiscard]] std::optional<Tip> tip(std::string_view forRequest);

} // namespace CleanupCaseTips

} // namespace RuvoModule
