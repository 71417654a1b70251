#pragma once

#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// Builds prompt-cache keys: "ruvo-v1:" and the input with every character outside "A-Za-z0-9._:-" (a whole
/// grapheme cluster) replaced by one "-", cut to 128 characters in all.
struct PromptCacheKey {
    PromptCacheKey() = delete;

    [[nodiscard]] static std::string make(std::string_view input);
};

} // namespace RuvoHarnessGateway
