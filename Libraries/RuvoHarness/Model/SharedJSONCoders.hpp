#pragma once

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoHarness {

/// The harness's shared encoder: compact, keys sorted at every depth, "/" bare, dates as seconds since
/// 2001-01-01T00:00:00Z, binary data as Base64; a NaN or infinite number fails. Made once, on first use.
[[nodiscard]] const Platform::Foundation::JSONEncoder& defaultJSONEncoder();

/// The harness's shared decoder, with no setting changed (dates as seconds since 2001-01-01T00:00:00Z).
[[nodiscard]] const Platform::Foundation::JSONDecoder& defaultJSONDecoder();

} // namespace RuvoHarness
