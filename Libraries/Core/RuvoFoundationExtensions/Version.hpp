#pragma once

#include <Platform/Core/Error.hpp>

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace RuvoFoundationExtensions {

/// A semantic version: three numbers, pre-release identifiers and build metadata. Build metadata takes no part in
/// ordering or equality.
class Version {
public:
    /// Throws `InvalidVersion` when a number is negative or an identifier holds anything but ASCII letters, digits
    /// and "-".
    Version(std::int64_t major, std::int64_t minor, std::int64_t patch,
            std::vector<std::string> prereleaseIdentifiers = {},
            std::vector<std::string> buildMetadataIdentifiers = {});

    [[nodiscard]] std::int64_t major() const { return major_; }
    [[nodiscard]] std::int64_t minor() const { return minor_; }
    [[nodiscard]] std::int64_t patch() const { return patch_; }
    [[nodiscard]] const std::vector<std::string>& prereleaseIdentifiers() const { return prereleaseIdentifiers_; }
    [[nodiscard]] const std::vector<std::string>& buildMetadataIdentifiers() const { return buildMetadataIdentifiers_; }

    /// "1.2.3", then "-" and the pre-release identifiers, then "+" and the build metadata, each joined by ".".
    [[nodiscard]] std::string description() const;

    /// Semantic-version precedence, a strict weak order. A pre-release identifier is numeric when it is all ASCII
    /// digits ("-1" is not); numeric identifiers compare by value at any length, so "01" and "1" are neither less nor
    /// greater and the next identifiers decide; equivalent versions are equal.
    friend std::weak_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

private:
    std::int64_t major_;
    std::int64_t minor_;
    std::int64_t patch_;
    std::vector<std::string> prereleaseIdentifiers_;
    std::vector<std::string> buildMetadataIdentifiers_;
};

/// A `Version` made from a negative number or a malformed identifier.
class InvalidVersion : public Platform::Core::Error {
public:
    explicit InvalidVersion(std::string reason) : reason_(std::move(reason)) {}
    [[nodiscard]] std::string description() const override { return "Invalid version: " + reason_; }

private:
    std::string reason_;
};

} // namespace RuvoFoundationExtensions
