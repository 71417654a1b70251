#include <RuvoFoundationExtensions/Version.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <tuple>

namespace RuvoFoundationExtensions {
namespace {

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

void requireIdentifiers(const std::vector<std::string>& identifiers, const char* list) {
    for (const auto& identifier : identifiers) {
        if (!std::all_of(identifier.begin(), identifier.end(), isIdentifierCharacter)) {
            throw InvalidVersion(std::string(list) + " identifier \"" + identifier +
                                 "\" holds characters other than ASCII letters, digits and \"-\"");
        }
    }
}

/// A decimal integer with an optional sign, within the signed 64-bit range.
std::optional<std::int64_t> numericValue(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes "-" but not "+"; parse the unsigned part with the sign kept for the range check.
    std::string_view parsed = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (error != std::errc{} || end != parsed.data() + parsed.size()) {
        return std::nullopt;
    }
    return value;
}

std::string joined(const std::vector<std::string>& identifiers) {
    std::string result;
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        result += (i == 0 ? "" : ".") + identifiers[i];
    }
    return result;
}

/// Whether `a` sorts before `b`.
bool precedes(const Version& a, const Version& b) {
    auto numbers = [](const Version& v) { return std::tuple(v.major(), v.minor(), v.patch()); };
    if (numbers(a) != numbers(b)) {
        return numbers(a) < numbers(b);
    }
    const auto& left = a.prereleaseIdentifiers();
    const auto& right = b.prereleaseIdentifiers();
    if (left.empty()) {
        return false;
    }
    if (right.empty()) {
        return true;
    }
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (left[i] == right[i]) {
            continue;
        }
        auto leftNumber = numericValue(left[i]);
        auto rightNumber = numericValue(right[i]);
        if (leftNumber && rightNumber) {
            return *leftNumber < *rightNumber;
        }
        if (leftNumber || rightNumber) {
            return leftNumber.has_value();
        }
        return left[i] < right[i];
    }
    return left.size() < right.size();
}

} // namespace

Version::Version(std::int64_t major, std::int64_t minor, std::int64_t patch,
                 std::vector<std::string> prereleaseIdentifiers, std::vector<std::string> buildMetadataIdentifiers)
    : major_(major), minor_(minor), patch_(patch), prereleaseIdentifiers_(std::move(prereleaseIdentifiers)),
      buildMetadataIdentifiers_(std::move(buildMetadataIdentifiers)) {
    if (major_ < 0 || minor_ < 0 || patch_ < 0) {
        throw InvalidVersion("major, minor and patch must not be negative");
    }
    requireIdentifiers(prereleaseIdentifiers_, "pre-release");
    requireIdentifiers(buildMetadataIdentifiers_, "build metadata");
}

std::string Version::description() const {
    std::string text = std::to_string(major_) + "." + std::to_string(minor_) + "." + std::to_string(patch_);
    if (!prereleaseIdentifiers_.empty()) {
        text += "-" + joined(prereleaseIdentifiers_);
    }
    if (!buildMetadataIdentifiers_.empty()) {
        text += "+" + joined(buildMetadataIdentifiers_);
    }
    return text;
}

std::weak_ordering operator<=>(const Version& a, const Version& b) {
    if (precedes(a, b)) {
        return std::weak_ordering::less;
    }
    if (precedes(b, a)) {
        return std::weak_ordering::greater;
    }
    return std::weak_ordering::equivalent;
}

} // namespace RuvoFoundationExtensions
