#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <memory>
#include <vector>

namespace RuvoHarness {

/// A source of memory tools the default registry can include. Nothing in the system implements it.
class MemorySystem {
public:
    virtual ~MemorySystem() = default;

    [[nodiscard]] virtual std::vector<std::shared_ptr<const BaseTool>> tools() const = 0;
    /// Brings the memory up to date; nothing in the system calls it.
    virtual void refresh() = 0;
};

} // namespace RuvoHarness
