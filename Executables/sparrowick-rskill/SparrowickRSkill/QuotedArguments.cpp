#include <SparrowickRSkill/QuotedArguments.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace SparrowickRSkill {

namespace {

using RSkillContractCore::JSONValue;

struct LongArgument {
    std::string text;
    /// The bytes of its first `maximumLength` characters.
    std::size_t keptBytes = 0;
    /// The text between double quotes, as answers quote a name.
    std::string quoted;

    /// What a quote of it becomes.
    [[nodiscard]] std::string replacement() const {
        return text.substr(0, keptBytes) + std::string(QuotedArguments::ellipsis);
    }
};

void collect(const JSONValue& value, std::vector<LongArgument>& found) {
    if (const auto* text = value.stringValue()) {
        const std::string_view whole(*text);
        // No text of fewer bytes has more characters.
        if (whole.size() > QuotedArguments::maximumLength) {
            const auto kept = Platform::Foundation::Unicode::graphemePrefix(whole, QuotedArguments::maximumLength);
            if (kept.size() < whole.size()) {
                found.push_back({std::string(whole), kept.size(), "\"" + std::string(whole) + "\""});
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

/// One quote to cut: the bytes [from, to) of a text become `replacement`.
struct Cut {
    std::size_t from;
    std::size_t to;
    std::string replacement;
};

/// `text` with `cuts` made, in one pass; a cut that overlaps an earlier one is left out.
std::string applied(std::string_view text, std::vector<Cut>& cuts) {
    std::ranges::stable_sort(cuts, [](const Cut& a, const Cut& b) { return a.from < b.from; });
    std::string cut;
    std::size_t from = 0;
    for (const auto& each : cuts) {
        if (each.from < from) {
            continue;
        }
        cut.append(text, from, each.from - from);
        cut.append(each.replacement);
        from = each.to;
    }
    cut.append(text, from);
    return cut;
}

/// The quotes of `argument` in `text` as written, between double quotes: the same text inside a longer value, such
/// as a path under a folder the argument names, is no quote of it.
void findRaw(std::string_view text, const LongArgument& argument, std::vector<Cut>& cuts) {
    for (std::size_t at = occurrence(text, argument.quoted, 0); at != std::string::npos;
         at = occurrence(text, argument.quoted, at + argument.quoted.size())) {
        cuts.push_back({at + 1, at + 1 + argument.text.size(), argument.replacement()});
    }
}

/// `text` cut where it quotes `arguments` as written, or where it is one of them; none when it quotes none.
std::optional<std::string> cutQuotes(std::string_view text, const std::vector<LongArgument>& arguments) {
    std::vector<Cut> cuts;
    for (const auto& argument : arguments) {
        if (text == argument.text) {
            return argument.replacement();
        }
        if (text.size() >= argument.quoted.size()) {
            findRaw(text, argument, cuts);
        }
    }
    if (cuts.empty()) {
        return std::nullopt;
    }
    return applied(text, cuts);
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

/// Cuts the quotes of `arguments` written with backslashes before some of their characters, or with their line
/// breaks as blanks, between double quotes that are not escaped: the text is searched once with its escaping
/// backslashes left out, and each quote keeps the text of its kept part as it was written.
void cutEscaped(std::string& text, const std::vector<LongArgument>& arguments) {
    std::vector<std::pair<std::string, std::size_t>> needles; // blanked and quoted, with the bytes kept of it
    for (const auto& argument : arguments) {
        std::string blank = blanked(argument.text);
        if (blank != argument.text || std::ranges::any_of(argument.text, isEscaped)) {
            const std::size_t kept = blanked(std::string_view(argument.text).substr(0, argument.keptBytes)).size();
            needles.emplace_back("\"" + blank + "\"", kept);
        }
    }
    if (needles.empty()) {
        return; // each written no other way than as it is
    }
    std::string unescaped;
    std::vector<std::uint32_t> starts; // where each byte of `unescaped` is written in `text`, escape included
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
    // An escaped quote is part of a name, not the end of one.
    const auto isBareQuote = [&](std::size_t index) { return text[starts[index]] == '"'; };
    std::vector<Cut> cuts;
    for (const auto& [needle, kept] : needles) {
        for (std::size_t at = occurrence(unescaped, needle, 0); at != std::string::npos;
             at = occurrence(unescaped, needle, at + needle.size())) {
            const std::size_t first = at + 1;
            const std::size_t end = at + needle.size() - 1; // the closing quote
            if (isBareQuote(at) && isBareQuote(end)) {
                cuts.push_back({starts[first], starts[end],
                                text.substr(starts[first], starts[first + kept] - starts[first]) +
                                    std::string(QuotedArguments::ellipsis)});
            }
        }
    }
    if (!cuts.empty()) {
        text = applied(text, cuts);
    }
}

void cutStrings(JSONValue& value, const std::vector<LongArgument>& arguments) {
    if (const auto* text = value.stringValue()) {
        if (auto cut = cutQuotes(*text, arguments)) {
            value = JSONValue(std::move(*cut));
        }
    } else if (auto* array = value.arrayValue()) {
        for (auto& element : *array) {
            cutStrings(element, arguments);
        }
    } else if (auto* object = value.objectValue()) {
        std::vector<std::string> keys;
        for (const auto& [key, member] : *object) {
            keys.push_back(key);
        }
        for (const auto& key : keys) {
            cutStrings(*object->find(key), arguments);
        }
    }
}

} // namespace

void QuotedArguments::cut(CleanupLinkCore::BridgeInvocationResult& result, const JSONValue& arguments) {
    std::vector<LongArgument> quotable;
    collect(arguments, quotable);
    if (quotable.empty()) {
        return;
    }
    // The longest first, so that an argument holding another is cut whole; each once, and no more of them than
    // the bound on work allows.
    std::ranges::sort(quotable, [](const LongArgument& a, const LongArgument& b) {
        return a.text.size() != b.text.size() ? a.text.size() > b.text.size() : a.text < b.text;
    });
    quotable.erase(std::unique(quotable.begin(), quotable.end(),
                               [](const LongArgument& a, const LongArgument& b) { return a.text == b.text; }),
                   quotable.end());
    if (quotable.size() > maximumCutArguments) {
        quotable.resize(maximumCutArguments);
    }
    if (auto cut = cutQuotes(result.text, quotable)) {
        result.text = std::move(*cut);
    }
    cutEscaped(result.text, quotable);
    cutStrings(result.structured, quotable);
}

} // namespace SparrowickRSkill
