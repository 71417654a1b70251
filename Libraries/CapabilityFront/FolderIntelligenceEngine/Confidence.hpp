#pragma once

#include <optional>
#include <string_view>

namespace CapabilityFront {

/// How sure the model-based claims about a folder are; `sure` is surest, `unsure` least.
enum class Confidence { sure, fairlySure, unsure };

/// "sure", "fairly_sure" or "unsure".
[[nodiscard]] std::string_view rawValue(Confidence confidence);
/// The case of a raw value; any other text gives none.
[[nodiscard]] std::optional<Confidence> confidenceFromRawValue(std::string_view rawValue);
/// The less sure of the two.
[[nodiscard]] Confidence leastSure(Confidence a, Confidence b);

} // namespace CapabilityFront
