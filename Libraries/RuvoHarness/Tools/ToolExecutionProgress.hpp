#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace RuvoHarness {

/// A progress report of a running tool; progress and total are in a unit the tool chooses.
struct ToolExecutionProgress {
    std::optional<double> progress;
    std::optional<double> total;
    std::optional<std::string> message;
    std::optional<std::map<std::string, JSONValue>> metadata;

    /// Drops a negative or non-finite progress and a total that is not finite and positive, caps progress at the
    /// total, and gives nothing when no field is left.
    [[nodiscard]] std::optional<ToolExecutionProgress> normalized() const;

    friend bool operator==(const ToolExecutionProgress&, const ToolExecutionProgress&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolExecutionProgress> {
    std::size_t operator()(const RuvoHarness::ToolExecutionProgress& progress) const noexcept;
};
