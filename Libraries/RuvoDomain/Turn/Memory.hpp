#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace RuvoDomain {

/// A fact about the user that the assistant saved; its identity is `feature`.
///
/// JSON: {"summary":…,"feature":…,"value":…,"createdAt":…}, all required and none null; the date in the coder's form.
class Memory {
public:
    /// The remembered value: {"string":{"_0":…}}, {"integer":…}, {"double":…} or {"boolean":…}.
    class Value {
    public:
        using Storage = std::variant<std::string, std::int64_t, double, bool>;

        /// Exactly one of the payload types, so that 1 and 1.0 and true never mix up.
        template <typename T>
        requires(std::same_as<T, std::string> || std::same_as<T, std::int64_t> || std::same_as<T, double> ||
                 std::same_as<T, bool>) explicit Value(T payload)
            : storage_(std::move(payload)) {}

        [[nodiscard]] const Storage& storage() const { return storage_; }

        /// Texts compare as Unicode text, doubles as numbers (NaN equals nothing, 0 equals -0).
        friend bool operator==(const Value& a, const Value& b);

        void encode(Platform::Foundation::Encoder& encoder) const;
        static Value decode(const Platform::Foundation::Decoder& decoder);

    private:
        Storage storage_;
    };

    Memory(std::string summary, std::string feature, Value value, Platform::Foundation::Date createdAt)
        : summary_(std::move(summary)), feature_(std::move(feature)), value_(std::move(value)), createdAt_(createdAt) {}

    [[nodiscard]] const std::string& summary() const { return summary_; }
    [[nodiscard]] const std::string& feature() const { return feature_; }
    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] Platform::Foundation::Date createdAt() const { return createdAt_; }
    /// Two memories about the same feature share one identity in lists.
    [[nodiscard]] const std::string& id() const { return feature_; }

    template <std::same_as<Memory> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    std::string summary_;
    std::string feature_;
    Value value_;
    Platform::Foundation::Date createdAt_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("summary", &Memory::summary_),
                                                   field("feature", &Memory::feature_), field("value", &Memory::value_),
                                                   field("createdAt", &Memory::createdAt_));
    }();
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::Memory::Value> {
    std::size_t operator()(const RuvoDomain::Memory::Value& value) const;
};

template <> struct std::hash<RuvoDomain::Memory> : Platform::Foundation::FieldTableHash<RuvoDomain::Memory> {};
