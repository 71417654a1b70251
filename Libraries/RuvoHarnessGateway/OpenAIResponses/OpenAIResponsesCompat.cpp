/*
 * Derives the prompt-cache flag from the model's wire name alone, trying a version number first
 * and whole name pieces second; the flag stays false unless one of them matches.
 */
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesCompat.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>

namespace RuvoHarnessGateway {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Advances `at` past the digits even when it returns nothing. The limit of nine digits keeps
// `stol` within a 32-bit `long`.
std::optional<long> decimalRun(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    if (at == start || at - start > 9) {
        return std::nullopt;
    }
    return std::stol(std::string(text.substr(start, at - start)));
}

} // namespace

OpenAIResponsesCompat::OpenAIResponsesCompat(const RuvoHarness::Model& model) {
    namespace Unicode = Platform::Foundation::Unicode;
    const std::string lowered = Unicode::lowercased(
        Unicode::trimming(model.wireModelID().rawValue, [](char32_t c) { return Unicode::isWhitespace(c); }));
    std::string_view name = lowered;
    if (name.starts_with("openai/")) {
        name.remove_prefix(7);
    } else if (name.starts_with("anthropic/")) {
        name.remove_prefix(10);
    }
    if (!name.starts_with("gpt")) {
        return;
    }
    std::size_t at = 3;
    if (at < name.size() && name[at] == '-') {
        ++at;
    }
    if (const auto major = decimalRun(name, at)) {
        // A missing minor counts as 0, and parts compare as numbers: "gpt-5" fails, while
        // "gpt-5.6", "gpt-5.10" and "gpt-6" pass.
        long minor = 0;
        if (at < name.size() && name[at] == '.') {
            ++at;
            minor = decimalRun(name, at).value_or(0);
        }
        supportsExplicitPromptCache = *major > 5 || (*major == 5 && minor >= 6);
        return;
    }
    std::size_t start = 0;
    // Whole pieces must match, so "gpt-luna" passes and "gpt-lunar" does not. After the last piece
    // `start` is one past the size, which ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('-', start), name.size());
        const std::string_view piece = name.substr(start, end - start);
        if (piece == "astra" || piece == "sol" || piece == "terra" || piece == "luna") {
            supportsExplicitPromptCache = true;
            return;
        }
        start = end + 1;
    }
}

} // namespace RuvoHarnessGateway
