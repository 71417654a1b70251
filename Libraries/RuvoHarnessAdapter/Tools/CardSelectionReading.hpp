#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>

#include <optional>

namespace RuvoHarnessAdapter {

/// How the selection of a scan stands before its confirmation card is shown.
struct CardSelectionState {
    /// The scan's browse result has null under "selection_version".
    bool noSelectionVersion = false;
    /// The standard selection's count is 1 or more.
    bool hasStandardItems = false;
    friend bool operator==(const CardSelectionState&, const CardSelectionState&) = default;
};

/// A tool that can ask the host how a scan's selection stands; the controlled tools find it by `dynamic_cast`.
class CardSelectionReading {
public:
    virtual ~CardSelectionReading() = default;
    /// Blocks while the host answers; none for every unexpected shape. Never throws.
    [[nodiscard]] virtual std::optional<CardSelectionState>
    readCardSelection(const RuvoHarness::JSONValue::Object& arguments) const = 0;
};

} // namespace RuvoHarnessAdapter
