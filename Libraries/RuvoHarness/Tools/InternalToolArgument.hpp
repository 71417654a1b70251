#pragma once

#include <string_view>

namespace RuvoHarness {

/// Argument keys that several tools share.
namespace InternalToolArgument {

inline constexpr std::string_view command = "command";
inline constexpr std::string_view filePath = "file_path";
inline constexpr std::string_view path = "path";
inline constexpr std::string_view url = "url";

} // namespace InternalToolArgument

} // namespace RuvoHarness
