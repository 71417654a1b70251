#pragma once

#include <RuvoHarnessAdapter/Tools/CardSelectionReading.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <memory>
#include <optional>

namespace RuvoHarnessAdapter {

/// Reads a scan's selection through the host's "browse_scan" capability, one row only.
class CardSelectionRead {
public:
    explicit CardSelectionRead(std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker)
        : invoker_(std::move(invoker)) {}

    /// None without a string "scan_id" (nothing is invoked then) and for every unexpected answer.
    [[nodiscard]] std::optional<CardSelectionState> read(const RuvoHarness::JSONValue::Object& arguments) const;

private:
    std::shared_ptr<AgentAbilitiesCore::CapabilityInvoking> invoker_;
};

} // namespace RuvoHarnessAdapter
