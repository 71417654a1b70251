/*
 * Validates, prints and orders semantic versions. The constructor rejects bad parts, so the later
 * methods can assume non-negative numbers and plain ASCII identifiers. All ordering rests on
 * `precedes`, which compares the three numbers first and the pre-release identifiers after them;
 * the three-way operator calls it in both directions, and build metadata is never consulted.
 */
#include <RuvoFoundationExtensions/Version.hpp>

#include <algorithm>
#include <string_view>
#include <tuple>

namespace RuvoFoundationExtensions {
namespace {

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

void requireIdentifiers(const std::vector<std::string>& identifiers, const char* list) {
    for (const auto& identifier : identifiers) {
        // An empty identifier passes, since `all_of` is true for an empty range.
        if (!std::all_of(identifier.begin(), identifier.end(), isIdentifierCharacter)) {
            throw InvalidVersion(std::string(list) + " identifier \"" + identifier +
                                 "\" holds characters other than ASCII letters, digits and \"-\"");
        }
    }
}

bool isNumeric(std::string_view identifier) {
    // The emptiness test is needed because `all_of` alone would call an empty identifier numeric.
    return !identifier.empty() &&
           std::all_of(identifier.begin(), identifier.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Two all-digit identifiers by value, at any length: without leading zeros the longer is the larger, and of equal
/// length the text decides.
std::strong_ordering compareNumeric(std::string_view a, std::string_view b) {
    // For all zeros the search returns `npos`, which `min` cuts to the length, so "000" becomes
    // empty and equals "0". "0010" against "9" becomes "10" against "9", and the longer one is
    // larger.
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) {
        return a.size() <=> b.size();
    }
    return a <=> b;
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
    // Tuples compare from left to right, so 1.10.0 sorts after 1.9.9.
    auto numbers = [](const Version& v) { return std::tuple(v.major(), v.minor(), v.patch()); };
    if (numbers(a) != numbers(b)) {
        return numbers(a) < numbers(b);
    }
    const auto& left = a.prereleaseIdentifiers();
    const auto& right = b.prereleaseIdentifiers();
    // With equal numbers, a version without pre-release identifiers is the highest: 1.0.0-alpha
    // precedes 1.0.0. Testing the left side first also covers two releases, where neither precedes
    // the other.
    if (left.empty()) {
        return false;
    }
    if (right.empty()) {
        return true;
    }
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        const bool leftIsNumeric = isNumeric(left[i]);
        const bool rightIsNumeric = isNumeric(right[i]);
        if (leftIsNumeric != rightIsNumeric) {
            // A numeric identifier sorts before one with letters or "-", so 1.0.0-1 precedes
            // 1.0.0-alpha.
            return leftIsNumeric;
        }
        // "01" and "1" are equal in value, so the next identifiers decide.
        const auto order = leftIsNumeric ? compareNumeric(left[i], right[i]) : left[i] <=> right[i];
        if (order != 0) {
            return order < 0;
        }
    }
    // All shared positions are equal here, so the shorter list comes first: "alpha" before
    // "alpha.1".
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
    // Checks the members, because the parameters have already been moved from.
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
    // Weak rather than strong: 1.0.0+a and 1.0.0+b are equivalent yet print differently.
    return std::weak_ordering::equivalent;
}

} // namespace RuvoFoundationExtensions
