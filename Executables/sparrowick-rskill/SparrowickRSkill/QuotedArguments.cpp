#include <SparrowickRSkill/QuotedArguments.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace SparrowickRSkill {

namespace {

using RSkillContractCore::JSONValue;

struct LongArgument {
    std::string text;
    /// The bytes of its first `maximumLength` characters.
    std::size_t keptBytes = 0;
};

void collect(const JSONValue& value, std::vector<LongArgument>& found) {
    if (const auto* text = value.stringValue()) {
        const std::string_view whole(*text);
        // No text of fewer bytes has more characters.
        if (whole.size() > QuotedArguments::maximumLength) {
            const auto kept = Platform::Foundation::Unicode::graphemePrefix(whole, QuotedArguments::maximumLength);
            if (kept.size() < whole.size()) {
                found.push_back({std::string(whole), kept.size()});
            }
        }
    } else if (const auto* array = value.arrayValue()) {
        for (const auto& element : *array) {
            collect(element, found);
        }
    } else if (const auto* object = value.objectValue()) {
        for (const auto& [key, member] : *object) {
            collect(member, found);
        }
    }
}

/// Where `needle` next occurs in `haystack` from `from` on; memmem searches in linear time, however the two look.
std::size_t occurrence(std::string_view haystack, std::string_view needle, std::size_t from) {
    const void* found = ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - haystack.data()) : std::string::npos;
}

/// Replaces every quote of `argument`, as written, by its kept part and the ellipsis.
void cutRaw(std::string& text, const LongArgument& argument) {
    std::size_t at = occurrence(text, argument.text, 0);
    if (at == std::string::npos) {
        return;
    }
    std::string cut;
    std::size_t from = 0;
    for (; at != std::string::npos; at = occurrence(text, argument.text, from)) {
        cut.append(text, from, at - from);
        cut.append(argument.text, 0, argument.keptBytes);
        cut.append(QuotedArguments::ellipsis);
        from = at + argument.text.size();
    }
    cut.append(text, from);
    text = std::move(cut);
}

/// The characters that model-facing texts escape with a backslash, and the line breaks they write as blanks.
bool isEscaped(char character) {
    return std::strchr("\\`*_{}[]()<>#+-.!|~\"", character) != nullptr && character != '\0';
}

/// `text` with each line break (LF, VT, FF, CR, U+0085, U+2028, U+2029) as one blank.
std::string blanked(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto rest = text.substr(index);
        if (rest.starts_with("\u0085")) {
            result.push_back(' ');
            index += 1;
        } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
            result.push_back(' ');
            index += 2;
        } else if (std::strchr("\n\v\f\r", text[index]) != nullptr && text[index] != '\0') {
            result.push_back(' ');
        } else {
            result.push_back(text[index]);
        }
    }
    return result;
}

/// Replaces every quote of `argument` written with backslashes before some of its characters, or with its line
/// breaks as blanks: the text is searched with its escaping backslashes left out, and each quote keeps the text
/// of its kept part as it was written.
void cutEscaped(std::string& text, const LongArgument& argument) {
    const std::string needle = blanked(argument.text);
    const std::size_t keptBytes = blanked(std::string_view(argument.text).substr(0, argument.keptBytes)).size();
    if (needle == argument.text && !std::ranges::any_of(argument.text, isEscaped)) {
        return; // written no other way than as it is
    }
    std::string unescaped;
    std::vector<std::uint32_t> starts; // where each character of `unescaped` is written in `text`, escape included
    unescaped.reserve(text.size());
    starts.reserve(text.size() + 1);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::size_t start = index;
        if (text[index] == '\\' && index + 1 < text.size()) {
            ++index;
        }
        unescaped.push_back(text[index]);
        starts.push_back(static_cast<std::uint32_t>(start));
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    std::size_t at = occurrence(unescaped, needle, 0);
    if (at == std::string::npos) {
        return;
    }
    std::string cut;
    std::size_t from = 0; // in `text`
    for (; at != std::string::npos; at = occurrence(unescaped, needle, at + needle.size())) {
        cut.append(text, from, starts[at] - from);
        cut.append(text, starts[at], starts[at + keptBytes] - starts[at]);
        cut.append(QuotedArguments::ellipsis);
        from = starts[at + needle.size()];
    }
    cut.append(text, from);
    text = std::move(cut);
}

void cutStrings(JSONValue& value, const LongArgument& argument) {
    if (const auto* text = value.stringValue()) {
        if (text->size() >= argument.text.size()) {
            std::string cut(*text);
            cutRaw(cut, argument);
            if (cut.size() != text->size()) {
                value = JSONValue(std::move(cut));
            }
        }
    } else if (auto* array = value.arrayValue()) {
        for (auto& element : *array) {
            cutStrings(element, argument);
        }
    } else if (auto* object = value.objectValue()) {
        std::vector<std::string> keys;
        for (const auto& [key, member] : *object) {
            keys.push_back(key);
        }
        for (const auto& key : keys) {
            cutStrings(*object->find(key), argument);
        }
    }
}

} // namespace

void QuotedArguments::cut(CleanupLinkCore::BridgeInvocationResult& result, const JSONValue& arguments) {
    std::vector<LongArgument> quotable;
    collect(arguments, quotable);
    for (const auto& argument : quotable) {
        cutRaw(result.text, argument);
        cutEscaped(result.text, argument);
        cutStrings(result.structured, argument);
    }
}

} // namespace SparrowickRSkill
