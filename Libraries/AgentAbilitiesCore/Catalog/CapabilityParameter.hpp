#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// One declared argument of a capability: its type with constraints, and the model-facing description sent as the
/// schema's "description".
///
/// Equal and hashed by all contents: lists in order, maps and sets as unordered; descriptions compare as Unicode
/// text, names and allowed values exactly (they are matched exactly against the arguments).
class CapabilityParameter {
public:
    /// The closed range lowerBound...upperBound.
    struct IntegerRange {
        std::int64_t lowerBound;
        std::int64_t upperBound;
        friend bool operator==(const IntegerRange&, const IntegerRange&) = default;
    };

    /// The type and constraints of an argument.
    class Kind {
    public:
        /// Free text when `allowed` is absent, otherwise one of the listed values.
        struct String {
            std::optional<std::vector<std::string>> allowed;
        };
        /// An integer, bounded when a range is given.
        struct Integer {
            std::optional<IntegerRange> range;
        };
        struct Boolean {};
        /// A list of distinct free-text strings.
        struct StringArray {
            std::int64_t minItems;
            std::int64_t maxItems;
        };
        /// A list of distinct objects whose members are all strings; `properties` maps names to descriptions.
        struct ObjectArray {
            std::map<std::string, std::string> properties;
            std::set<std::string> required;
            std::int64_t maxItems;
        };
        /// A non-empty list of distinct values taken from `allowed`.
        struct OneOfArray {
            std::vector<std::string> allowed;
        };
        /// An object with exactly one of the named members.
        struct OneKeyObject {
            std::map<std::string, CapabilityParameter> members;
        };

        using Storage = std::variant<String, Integer, Boolean, StringArray, ObjectArray, OneOfArray, OneKeyObject>;

        Kind(String payload) : storage_(std::move(payload)) {}
        Kind(Integer payload) : storage_(std::move(payload)) {}
        Kind(Boolean payload) : storage_(payload) {}
        Kind(StringArray payload) : storage_(payload) {}
        Kind(ObjectArray payload) : storage_(std::move(payload)) {}
        Kind(OneOfArray payload) : storage_(std::move(payload)) {}
        Kind(OneKeyObject payload) : storage_(std::move(payload)) {}

        [[nodiscard]] const Storage& storage() const noexcept { return storage_; }
        /// The payload when the kind is the case `T`.
        template <typename T> [[nodiscard]] const T* as() const noexcept { return std::get_if<T>(&storage_); }

        friend bool operator==(const Kind& a, const Kind& b);

    private:
        Storage storage_;
    };

    CapabilityParameter(Kind kind, std::string summary) : kind_(std::move(kind)), summary_(std::move(summary)) {}

    /// Free text.
    [[nodiscard]] static CapabilityParameter string(std::string summary);
    /// One of `allowed`, in the given order.
    [[nodiscard]] static CapabilityParameter oneOf(std::vector<std::string> allowed, std::string summary);
    /// Stops the process unless 0 <= minItems <= maxItems.
    [[nodiscard]] static CapabilityParameter stringArray(std::int64_t minItems, std::int64_t maxItems,
                                                         std::string summary);
    /// Stops the process when `allowed` is empty.
    [[nodiscard]] static CapabilityParameter oneOfArray(std::vector<std::string> allowed, std::string summary);
    /// Stops the process when a required name is not a property or maxItems is negative.
    [[nodiscard]] static CapabilityParameter objectArray(std::map<std::string, std::string> properties,
                                                         std::set<std::string> required, std::int64_t maxItems,
                                                         std::string summary);
    /// Stops the process when `members` is empty.
    [[nodiscard]] static CapabilityParameter oneKeyObject(std::map<std::string, CapabilityParameter> members,
                                                          std::string summary);

    [[nodiscard]] const Kind& kind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& summary() const noexcept { return summary_; }

    friend bool operator==(const CapabilityParameter& a, const CapabilityParameter& b);

private:
    Kind kind_;
    std::string summary_;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityParameter::Kind> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityParameter::Kind& kind) const;
};

template <> struct std::hash<AgentAbilitiesCore::CapabilityParameter> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityParameter& parameter) const;
};
