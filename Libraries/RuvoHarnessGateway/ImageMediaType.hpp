#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// "image/png", "image/jpeg", "image/gif" or "image/webp" by the file's leading bytes; none for anything else.
[[nodiscard]] std::optional<std::string> imageMediaType(std::string_view bytes);

} // namespace RuvoHarnessGateway
