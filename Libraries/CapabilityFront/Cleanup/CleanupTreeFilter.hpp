#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupFilterVocabulary.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace CapabilityFront {

/// One item of a module's filter menu as the model names it: a key of the filter vocabulary and one of its values
/// ("true" for a switch). Parsing checks the value against the whole vocabulary; whether the scan's tree takes the
/// filter is `check`'s question.
struct CleanupTreeFilter {
    using Key = AgentAbilitiesCore::CleanupFilterVocabulary::Key;
    using AllowedMap = std::map<Key, std::vector<std::string>>;

    /// Why a filter argument does not parse.
    class ParseError {
    public:
        /// The only member's name, as written, is no key.
        struct UnknownKey {
            std::string key;
            friend bool operator==(const UnknownKey&, const UnknownKey&) = default;
        };
        /// The key takes no such value, or not a value of that JSON type.
        struct BadValue {
            std::string key;
            friend bool operator==(const BadValue&, const BadValue&) = default;
        };
        /// Not an object with exactly one member.
        struct NotOneKey {
            friend bool operator==(const NotOneKey&, const NotOneKey&) = default;
        };
        using Value = std::variant<UnknownKey, BadValue, NotOneKey>;

        explicit ParseError(Value value) : value_(std::move(value)) {}
        [[nodiscard]] static ParseError unknownKey(std::string key) { return ParseError(UnknownKey{std::move(key)}); }
        [[nodiscard]] static ParseError badValue(std::string key) { return ParseError(BadValue{std::move(key)}); }
        [[nodiscard]] static ParseError notOneKey() { return ParseError(NotOneKey{}); }

        [[nodiscard]] const Value& value() const noexcept { return value_; }
        /// The rule the handlers pass to the model.
        [[nodiscard]] std::string message() const;

        friend bool operator==(const ParseError&, const ParseError&) = default;

    private:
        Value value_;
    };

    Key key = Key::group;
    std::string value{};

    /// Absent or null: no filter. Otherwise one member whose name is a key exactly, with the boolean true for a
    /// switch or one of the key's strings.
    [[nodiscard]] static std::expected<std::optional<CleanupTreeFilter>, ParseError>
    parse(const std::optional<AgentAbilitiesCore::CapabilityJSON>& argument);

    /// One member under the key: a boolean for a switch (true exactly for "true"), else the value.
    [[nodiscard]] AgentAbilitiesCore::CapabilityJSON json() const;
    /// The junk group a "group" filter names.
    [[nodiscard]] std::optional<CleanupTreeGroup> group() const;
    /// The applications category (leftovers or installers) a "group" filter names.
    [[nodiscard]] std::optional<AgentAbilitiesCore::CleanupTreeCategory> leftoversGroup() const;
    /// The category a "category" filter names.
    [[nodiscard]] std::optional<AgentAbilitiesCore::CleanupTreeCategory> category() const;
    /// One of the Uninstaller's own filters.
    [[nodiscard]] bool isUninstallers() const;

    /// What a tree of `kind` takes, kept to `keys`.
    [[nodiscard]] static AllowedMap allowed(AgentAbilitiesCore::CleanupTreeKind kind, const std::set<Key>& keys);
    /// None when the tree takes the filter, else the "filter_not_in_module" failure naming what it takes.
    [[nodiscard]] std::optional<AgentAbilitiesCore::CapabilityFailure> check(AgentAbilitiesCore::CleanupTreeKind kind,
                                                                             const std::set<Key>& allowedKeys) const;

    friend bool operator==(const CleanupTreeFilter&, const CleanupTreeFilter&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupTreeFilter> {
    /// The key's raw value, then the value.
    std::size_t operator()(const CapabilityFront::CleanupTreeFilter& filter) const;
};
template <> struct std::hash<CapabilityFront::CleanupTreeFilter::ParseError> {
    std::size_t operator()(const CapabilityFront::CleanupTreeFilter::ParseError& error) const;
};
