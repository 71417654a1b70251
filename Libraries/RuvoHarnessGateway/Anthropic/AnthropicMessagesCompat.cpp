/*
 * Turns a model identifier into the thinking style its requests must use. The constructor
 * lower-cases the wire identifier, finds where the model name begins, cuts the rest into parts and
 * takes the first short number as the major version, with the part after it as the minor if that
 * is a short number too. Version and family then select the result. An identifier without a
 * readable version keeps the adaptive default set at the start.
 */
#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesCompat.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoHarnessGateway {

namespace {

enum class Family { opus, sonnet, haiku };

constexpr std::array<std::pair<Family, std::string_view>, 3> families{{
    {Family::opus, "opus"},
    {Family::sonnet, "sonnet"},
    {Family::haiku, "haiku"},
}};

// One or two digits make a version part. The length limit keeps long numeric suffixes out:
// "claude-sonnet-4-12345678" reads as 4.0, not as minor 12345678.
bool isVersionComponent(std::string_view component) {
    if (component.empty() || component.size() > 2) {
        return false;
    }
    for (const char c : component) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int decimal(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The loop runs one step past the end to flush the last part; the bounds test comes first, so
// `rest[i]` is not read there. Empty parts are dropped. The parts are views into the caller's
// string, which must outlive them.
std::vector<std::string_view> components(std::string_view rest) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || std::string_view("-.@:[]").find(rest[i]) != std::string_view::npos) {
            if (i > start) {
                parts.push_back(rest.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

AnthropicMessagesCompat::AnthropicMessagesCompat(const RuvoHarness::Model& model) {
    using Style = Thinking::Style;
    const auto adaptive = [](ThinkingConfig off) { return Thinking{Style::adaptive, off}; };
    thinking = adaptive(ThinkingConfig::default_);

    std::string identifier = model.wireModelID().rawValue;
    for (char& c : identifier) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const std::string_view id = identifier;

    std::optional<Family> family;
    std::size_t familyAt = std::string_view::npos;
    std::size_t familyLength = 0;
    for (const auto& [candidate, name] : families) {
        if (const std::size_t at = id.find(name); at != id.npos && (familyAt == id.npos || at < familyAt)) {
            family = candidate;
            familyAt = at;
            familyLength = name.size();
        }
    }
    std::size_t anchorEnd;
    // Text ahead of the anchor is ignored, so digits in a prefix cannot pass for a version.
    // Anchoring on "claude" when it comes first lets "claude-3-5-sonnet" read as 3.5; an anchor
    // after "sonnet" would miss both numbers.
    if (const std::size_t claude = id.find("claude"); claude != id.npos && (familyAt == id.npos || claude < familyAt)) {
        anchorEnd = claude + 6;
    } else if (familyAt != id.npos) {
        anchorEnd = familyAt + familyLength;
    } else {
        return;
    }

    const std::vector<std::string_view> parts = components(id.substr(anchorEnd));
    std::size_t majorIndex = 0;
    while (majorIndex < parts.size() && !isVersionComponent(parts[majorIndex])) {
        ++majorIndex;
    }
    if (majorIndex == parts.size()) {
        return;
    }
    const int major = decimal(parts[majorIndex]);
    const int minor =
        majorIndex + 1 < parts.size() && isVersionComponent(parts[majorIndex + 1]) ? decimal(parts[majorIndex + 1]) : 0;
    const std::pair version{major, minor};

    // Pairs compare the major first, then the minor as a number, so 4.10 is later than 4.7.
    // "claude-opus-4-1" gives {4, 1} and takes a token budget.
    if (version < std::pair{4, 7}) {
        thinking = Thinking{Style::budget, ThinkingConfig::default_};
        return;
    }
    if (!family) {
        thinking = adaptive(ThinkingConfig::lowestEffort);
        return;
    }
    // The cut-offs differ by family: 5.2 gives `lowestEffort` for opus but `disabled` for sonnet
    // and haiku.
    switch (*family) {
    case Family::opus:
        thinking = adaptive(version < std::pair{5, 0} ? ThinkingConfig::disabled : ThinkingConfig::lowestEffort);
        break;
    case Family::sonnet:
        thinking = adaptive(version < std::pair{5, 5}    ? ThinkingConfig::disabled
                            : version == std::pair{5, 5} ? ThinkingConfig::betweenTools
                                                         : ThinkingConfig::lowestEffort);
        break;
    case Family::haiku:
        thinking = adaptive(version < std::pair{5, 6} ? ThinkingConfig::disabled : ThinkingConfig::lowestEffort);
        break;
    }
}

} // namespace RuvoHarnessGateway
