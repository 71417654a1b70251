#pragma once

#include <Platform/TreeNodes/SizerType.hpp>

#include <functional>

namespace Platform::TreeNodes {

/// Sums, whatever is selected, the sizers that `accessor` reads from the node's children (children it gives none
/// for add nothing). Of a node without children it holds the size it is given.
class SimpleSizer final : public SizerType {
public:
    using Accessor = std::function<std::shared_ptr<SizerType>(const Node&)>;

    explicit SimpleSizer(Accessor accessor) : accessor_(std::move(accessor)) {}

protected:
    void childrenAdded(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;
    void childrenRemoved(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;

private:
    Accessor accessor_;
};

} // namespace Platform::TreeNodes
