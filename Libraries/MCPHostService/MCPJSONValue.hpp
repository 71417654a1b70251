#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace MCPHostService {

class MCPJSONObject;

/// The JSON value the MCP records carry. Unlike the JSON core's value, its strings and object keys compare as Unicode
/// text: a precomposed "é" equals "e" followed by U+0301, and the two hash alike. `integer` 1 and `number` 1.0 are
/// different values; numbers compare as doubles (NaN equals nothing, 0.0 equals -0.0).
///
/// Immutable: arrays and objects are shared between copies, so copying a large document is cheap.
class MCPJSONValue {
public:
    enum class Kind { null, boolean, integer, number, string, array, object };
    using Array = std::vector<MCPJSONValue>;

    MCPJSONValue() noexcept;
    MCPJSONValue(std::nullptr_t) noexcept;
    MCPJSONValue(bool value) noexcept;
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) MCPJSONValue(I value)
    noexcept : storage_(static_cast<std::int64_t>(value)) {}
    MCPJSONValue(double value) noexcept;
    MCPJSONValue(std::string value);
    MCPJSONValue(std::string_view value);
    MCPJSONValue(const char* value);
    MCPJSONValue(Array value);
    MCPJSONValue(MCPJSONObject value);

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
    [[nodiscard]] bool isNull() const noexcept { return kind() == Kind::null; }

    [[nodiscard]] std::optional<bool> boolValue() const noexcept;
    /// The `integer` case only.
    [[nodiscard]] std::optional<std::int64_t> integerValue() const noexcept;
    /// The `number` case only.
    [[nodiscard]] std::optional<double> numberValue() const noexcept;
    [[nodiscard]] const std::string* stringValue() const noexcept;
    [[nodiscard]] const Array* arrayValue() const noexcept;
    [[nodiscard]] const MCPJSONObject* objectValue() const noexcept;

    friend bool operator==(const MCPJSONValue& a, const MCPJSONValue& b);

    /// The case's discriminator (null 0 ... object 6) mixed with the payload; agrees with `==`.
    [[nodiscard]] std::size_t hash() const;

private:
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, std::shared_ptr<const Array>,
                                 std::shared_ptr<const MCPJSONObject>>;
    Storage storage_;
};

/// The members of an MCP JSON object. Keys are unique as Unicode text: when two given keys are equivalent, the
/// object keeps one member, under the first key's bytes and in its place, with the later value (as the JSON
/// reader keeps the last of duplicate keys). Members stay in the order given, so converted documents are
/// deterministic, but objects compare as maps.
class MCPJSONObject {
public:
    using Member = std::pair<std::string, MCPJSONValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    MCPJSONObject() = default;
    MCPJSONObject(std::initializer_list<Member> members);
    explicit MCPJSONObject(std::vector<Member> members);

    /// The value under the key equivalent to `key`.
    [[nodiscard]] const MCPJSONValue* find(std::string_view key) const;
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }

    [[nodiscard]] std::size_t size() const noexcept { return members_.size(); }
    [[nodiscard]] bool empty() const noexcept { return members_.empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return members_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return members_.end(); }
    [[nodiscard]] const std::vector<Member>& members() const noexcept { return members_; }

    /// Equal as maps: equivalent keys with equal values, in any order.
    friend bool operator==(const MCPJSONObject& a, const MCPJSONObject& b);

    /// A sum over the members, so the order they were made in does not matter.
    [[nodiscard]] std::size_t hash() const;

private:
    [[nodiscard]] std::optional<std::size_t> position(std::string_view key, std::size_t keyHash) const;
    void add(std::string key, MCPJSONValue value);

    std::vector<Member> members_;
    /// The canonical hash of each key, position for position.
    std::vector<std::size_t> keyHashes_;
    /// Key hash to member position; kept only once an object is large enough for a linear search to hurt.
    std::unordered_multimap<std::size_t, std::size_t> index_;
};

} // namespace MCPHostService

template <> struct std::hash<MCPHostService::MCPJSONValue> {
    std::size_t operator()(const MCPHostService::MCPJSONValue& value) const { return value.hash(); }
};
template <> struct std::hash<MCPHostService::MCPJSONObject> {
    std::size_t operator()(const MCPHostService::MCPJSONObject& object) const { return object.hash(); }
};
