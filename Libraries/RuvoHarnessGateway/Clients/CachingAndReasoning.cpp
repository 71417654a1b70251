/*
 * Turns configuration text into a reasoning mode, and supplies the cache markers, cache keys,
 * token budgets and small searches that requests are built from. Apart from the constructor, these
 * are free-standing functions that keep no state between calls, except for one shared constant
 * marker. The tool-marking function puts that marker into the list it is given and hands the list
 * back.
 */
#include <RuvoHarnessGateway/Clients/CachingAndReasoning.hpp>
#include <RuvoHarnessGateway/Clients/PromptCacheKey.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>

namespace RuvoHarnessGateway {

using RuvoHarness::JSONValue;

ReasoningMode::ReasoningMode(const std::optional<std::string>& configString) : case_(Case::auto_) {
    if (!configString) {
        return;
    }
    const std::string_view trimmed = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(*configString);
    if (trimmed.empty()) {
        return;
    }
    // Only the comparison is lowercased: " OFF " switches reasoning off, while " High " is kept as
    // the effort "High".
    if (Platform::Foundation::Unicode::lowercased(trimmed) == "off") {
        case_ = Case::off;
        return;
    }
    case_ = Case::effort;
    effort_ = ReasoningEffort(std::string(trimmed));
}

namespace {

// Takes a whole grapheme cluster, so anything longer than one byte is refused before its first
// byte is looked at.
bool inCacheKeyAlphabet(std::string_view character) {
    if (character.size() != 1) {
        return false;
    }
    const char c = character[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == ':' || c == '-';
}

} // namespace

std::string PromptCacheKey::make(std::string_view input) {
    constexpr std::size_t limit = 128;
    std::string key = "ruvo-v1:";
    for (const std::string_view character : Platform::Foundation::Unicode::graphemes(input)) {
        // Each pass adds exactly one byte, so the size cannot step over the limit; the 8-byte
        // prefix leaves room for 120 characters of input.
        if (key.size() == limit) {
            break;
        }
        key += inCacheKeyAlphabet(character) ? character[0] : '-';
    }
    return key;
}

const JSONValue& ephemeralCacheControl() {
    static const JSONValue marker(JSONValue::Object{{"type", "ephemeral"}});
    return marker;
}

std::int64_t thinkingBudgetTokens(const ReasoningEffort& effort) {
    static constexpr std::array<std::pair<std::string_view, std::int64_t>, 6> budgets{{
        {"minimal", 1024},
        {"low", 2048},
        {"medium", 4096},
        {"high", 8192},
        {"xhigh", 16384},
        {"max", 24576},
    }};
    for (const auto& [name, tokens] : budgets) {
        if (effort.rawValue == name) {
            return tokens;
        }
    }
    return 4096;
}

std::vector<JSONValue> markingLastToolForCaching(std::vector<JSONValue> tools) {
    if (tools.empty() || !tools.back().ifObject()) {
        return tools;
    }
    JSONValue::Object last = *tools.back().ifObject();
    // A "function" entry that is not an object falls to the other branch, and the marker goes
    // beside it.
    if (const auto function = last.find("function"); function != last.end() && function->second.ifObject()) {
        JSONValue::Object inner = *function->second.ifObject();
        inner["cache_control"] = ephemeralCacheControl();
        function->second = JSONValue(std::move(inner));
    } else {
        last["cache_control"] = ephemeralCacheControl();
    }
    tools.back() = JSONValue(std::move(last));
    return tools;
}

std::optional<std::size_t> lastAssistantIndex(std::span<const RuvoHarness::ConversationMessage> messages) {
    // Counts one past the position, so the unsigned index never drops below zero: for user,
    // assistant, user it tries 3, then 2, and returns 1.
    for (std::size_t index = messages.size(); index > 0; --index) {
        if (messages[index - 1].role == RuvoHarness::ConversationMessage::Role::assistant) {
            return index - 1;
        }
    }
    return std::nullopt;
}

// An empty phrase list gives false; an empty phrase is found in every text.
bool containsAny(std::span<const std::string_view> phrases, std::string_view text) {
    return std::ranges::any_of(phrases, [&](std::string_view phrase) { return text.find(phrase) != text.npos; });
}

} // namespace RuvoHarnessGateway
