#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageTokens.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace CapabilityFront {

std::vector<std::string> lineageTokens(std::string_view text) {
    constexpr std::size_t maxTokens = 16;
    constexpr std::size_t minLength = 3;
    const std::string lower = Platform::Foundation::Unicode::lowercased(text);
    std::vector<std::string> tokens;
    // Every byte of a multi-byte UTF-8 scalar is above 0x7F, so walking bytes splits exactly where walking scalars
    // does: any scalar outside a-z and 0-9 ends a run.
    const auto isTokenByte = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    std::size_t i = 0;
    while (i < lower.size() && tokens.size() < maxTokens) {
        if (!isTokenByte(lower[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < lower.size() && isTokenByte(lower[end])) {
            ++end;
        }
        std::string_view run(lower.data() + i, end - i);
        if (run.size() >= minLength && std::find(tokens.begin(), tokens.end(), run) == tokens.end()) {
            tokens.emplace_back(run);
        }
        i = end;
    }
    return tokens;
}

} // namespace CapabilityFront
