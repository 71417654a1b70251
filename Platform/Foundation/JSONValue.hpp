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

namespace Platform::Foundation {

class JSONValue;
class JSONObject;

using JSONArray = std::vector<JSONValue>;

namespace detail {

class JSONTreeBuilder;
class JSONTreeWriter;

/// Owns one heap value and copies it deeply; its address survives moves of the box, which lets containers keep a
/// pointer to a nested array or object while its parent grows.
template <typename T> class Box {
public:
    explicit Box(T value);
    Box(const Box& other);
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& other);
    Box& operator=(Box&&) noexcept = default;
    ~Box();

    T& operator*() const { return *pointer_; }
    T* get() const { return pointer_.get(); }

private:
    std::unique_ptr<T> pointer_;
};

} // namespace detail

/// A JSON value that keeps integers and doubles apart: `int` 1 and `double` 1.0 are different values.
///
/// Objects keep their members in insertion order (the order a record declares its keys, or the order a document
/// lists them) but compare as maps, whatever that order.
class JSONValue {
public:
    enum class Kind { null, boolean, integer, number, string, array, object };

    JSONValue() noexcept;
    JSONValue(std::nullptr_t) noexcept;
    JSONValue(bool value) noexcept;
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) JSONValue(I value)
    noexcept : storage_(static_cast<std::int64_t>(value)) {}
    JSONValue(double value) noexcept;
    /// Held as the double with the float's own shortest digits, so 0.1f is written 0.1, not 0.10000000149011612.
    JSONValue(float value) noexcept;
    JSONValue(std::string value);
    JSONValue(std::string_view value);
    JSONValue(const char* value);
    JSONValue(JSONArray value);
    JSONValue(JSONObject value);

    JSONValue(const JSONValue& other);
    /// Leaves `other` null.
    JSONValue(JSONValue&& other) noexcept;
    JSONValue& operator=(const JSONValue& other);
    JSONValue& operator=(JSONValue&& other) noexcept;
    ~JSONValue();

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
    [[nodiscard]] bool isNull() const noexcept { return kind() == Kind::null; }

    /// Only the literals true and false are Booleans.
    [[nodiscard]] std::optional<bool> boolValue() const noexcept;
    /// The integer, or a whole double inside the signed 64-bit range.
    [[nodiscard]] std::optional<std::int64_t> intValue() const noexcept;
    /// The double, or the integer converted.
    [[nodiscard]] std::optional<double> doubleValue() const noexcept;
    [[nodiscard]] const std::string* stringValue() const noexcept;
    [[nodiscard]] const JSONArray* arrayValue() const noexcept;
    [[nodiscard]] JSONArray* arrayValue() noexcept;
    [[nodiscard]] const JSONObject* objectValue() const noexcept;
    [[nodiscard]] JSONObject* objectValue() noexcept;

    /// Structural equality: same kind and equal payloads; doubles compare as numbers (NaN equals nothing).
    friend bool operator==(const JSONValue& a, const JSONValue& b);

    [[nodiscard]] std::size_t hash() const noexcept;

private:
    friend class detail::JSONTreeBuilder;
    friend class detail::JSONTreeWriter;

    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, detail::Box<JSONArray>,
                                 detail::Box<JSONObject>>;
    Storage storage_;
};

/// The members of a JSON object: unique keys, kept in insertion order, looked up by exact key.
class JSONObject {
public:
    using Member = std::pair<std::string, JSONValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    JSONObject() = default;
    JSONObject(std::initializer_list<Member> members);

    [[nodiscard]] const JSONValue* find(std::string_view key) const noexcept;
    [[nodiscard]] JSONValue* find(std::string_view key) noexcept;
    [[nodiscard]] bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }

    /// Replaces the value of an existing key in place (its position stays); appends a new key.
    void insertOrAssign(std::string key, JSONValue value);
    /// The value under `key`, appended as null when missing. Valid until the next insertion.
    [[nodiscard]] JSONValue& slot(std::string_view key);

    [[nodiscard]] std::size_t size() const noexcept { return members_.size(); }
    [[nodiscard]] bool empty() const noexcept { return members_.empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return members_.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return members_.end(); }
    [[nodiscard]] const std::vector<Member>& members() const noexcept { return members_; }
    void reserve(std::size_t count) { members_.reserve(count); }

    /// Equal as maps: the same keys with equal values, in any order.
    friend bool operator==(const JSONObject& a, const JSONObject& b);

private:
    friend class detail::JSONTreeBuilder;
    friend class detail::JSONTreeWriter;

    [[nodiscard]] std::optional<std::size_t> indexOf(std::string_view key) const noexcept;
    void indexMember(std::size_t position);

    std::vector<Member> members_;
    /// Key hash to member position; kept only once an object is large enough for linear search to hurt.
    std::unordered_multimap<std::size_t, std::size_t> index_;
};

template <typename T> detail::Box<T>::Box(T value) : pointer_(std::make_unique<T>(std::move(value))) {}
template <typename T> detail::Box<T>::Box(const Box& other) : pointer_(std::make_unique<T>(*other.pointer_)) {}
template <typename T> detail::Box<T>& detail::Box<T>::operator=(const Box& other) {
    if (this != &other) {
        pointer_ = std::make_unique<T>(*other.pointer_);
    }
    return *this;
}
template <typename T> detail::Box<T>::~Box() = default;

} // namespace Platform::Foundation

template <> struct std::hash<Platform::Foundation::JSONValue> {
    std::size_t operator()(const Platform::Foundation::JSONValue& value) const noexcept { return value.hash(); }
};
