#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway::detail {

/// The two fields of a text delta event read without a JSON parse.
struct ScannedTextDelta {
    std::int64_t index;
    /// The decoded text: a view into the data when it holds no escape, else into the scratch string.
    std::string_view text;
};

/// Reads `data` when it is exactly the compact form the service sends for most events of a reply,
/// {"type":"content_block_delta","index":N,"delta":{"type":"text_delta","text":"..."}}, with N a JSON integer of at
/// most 18 digits and the text holding valid UTF-8 and no escape but \" \\ \/ \b \f \n \r \t. Anything else gives
/// none and is left to the full reader, so the two always agree on what this accepts.
[[nodiscard]] std::optional<ScannedTextDelta> scanTextDelta(std::string_view data, std::string& scratch);

} // namespace RuvoHarnessGateway::detail
