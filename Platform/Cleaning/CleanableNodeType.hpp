#pragma once

#include <Platform/Cleaning/AnyNodeCleaner.hpp>

#include <optional>

namespace Platform::Cleaning {

/// A node that carries the cleaner the clean queue uses for it.
class CleanableNodeType {
public:
    virtual ~CleanableNodeType() = default;
    [[nodiscard]] virtual const std::optional<AnyNodeCleaner>& cleaner() const = 0;
    virtual void setCleaner(std::optional<AnyNodeCleaner> cleaner) = 0;
};

} // namespace Platform::Cleaning
