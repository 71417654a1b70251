#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace CapabilityFront {

/// Thrown by index work whose cancellation check answered true; the orchestrator takes it as a quiet stop.
class IndexWorkCancelled final : public Platform::Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "IndexWorkCancelled"; }
    friend bool operator==(const IndexWorkCancelled&, const IndexWorkCancelled&) { return true; }
};

} // namespace CapabilityFront
