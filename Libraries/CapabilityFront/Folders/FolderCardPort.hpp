#pragma once

#include <CapabilityFront/Folders/FolderCardOutcome.hpp>
#include <CapabilityFront/Folders/FolderCardRequest.hpp>

namespace CapabilityFront {

/// The host's surface for folder cards.
class FolderCardPort {
public:
    virtual ~FolderCardPort() = default;
    /// Draws the card and answers whether it is shown, with the choices it offers; blocks until then.
    [[nodiscard]] virtual FolderCardOutcome show(const FolderCardRequest& request) = 0;
};

} // namespace CapabilityFront
