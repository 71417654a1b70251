#pragma once

#include <Platform/TreeNodes/SizerType.hpp>

#include <memory>

namespace Platform::TreeNodes {

class Node;

/// A node with a size of everything under it, selected or not.
class TotalSizeable {
public:
    virtual ~TotalSizeable() = default;
    [[nodiscard]] virtual std::shared_ptr<SizerType> totalSizer() const = 0;

    /// The total sizer of `node` when it is `TotalSizeable`, else none: the accessor a `SimpleSizer` sums.
    [[nodiscard]] static std::shared_ptr<SizerType> totalSizerOf(const Node& node);
};

} // namespace Platform::TreeNodes
