#pragma once

#include <cstdint>

namespace RuvoHarness {

namespace TokensOutput {

/// The output-token limit the assistant creates its query engines with; the trailing underscore only avoids the
/// keyword.
inline constexpr std::int64_t default_ = 32000;

} // namespace TokensOutput

} // namespace RuvoHarness
