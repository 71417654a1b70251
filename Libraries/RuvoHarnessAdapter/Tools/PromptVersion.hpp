#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarnessAdapter {

/// A short fingerprint of what a chat's model is told before it sees a message: the system prompt and the tools'
/// names, descriptions and input schemas. The order of the tools does not matter; any change of text does.
namespace PromptVersion {

/// Every version has this many lower-case hexadecimal digits.
inline constexpr std::size_t length = 12;

/// The first 12 hexadecimal digits of the SHA-256 over the prompt's bytes and, per tool in byte order of the names,
/// NUL, name, NUL, description, NUL and the schema's compact JSON with sorted keys.
[[nodiscard]] std::string of(std::string_view text,
                             const std::vector<std::shared_ptr<const RuvoHarness::BaseTool>>& tools);

} // namespace PromptVersion

} // namespace RuvoHarnessAdapter
