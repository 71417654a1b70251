#pragma once

#include <Platform/TreeNodes/SizerType.hpp>

#include <memory>

namespace Platform::TreeNodes {

/// A node with a size of what is selected under it.
class Sizeable {
public:
    virtual ~Sizeable() = default;
    [[nodiscard]] virtual std::shared_ptr<SizerType> sizer() const = 0;
};

} // namespace Platform::TreeNodes
