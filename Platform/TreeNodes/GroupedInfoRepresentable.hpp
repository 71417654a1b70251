#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/TreeNodes/GroupedInfoContainer.hpp>

#include <optional>
#include <variant>

namespace Platform::TreeNodes {

/// A node that shows a banner over its group.
class GroupedInfoRepresentable {
public:
    virtual ~GroupedInfoRepresentable() = default;
    [[nodiscard]] virtual GroupedInfoContainer groupedInfo() const = 0;
    /// Fires when the banner changed; none when it never changes.
    [[nodiscard]] virtual std::optional<Publishers::AnyPublisher<std::monostate, Publishers::Never>>
    groupedInfoDidChange() const = 0;
};

} // namespace Platform::TreeNodes
