#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/CodingPath.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/ParsedValue.hpp>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

class KeyedDecodingContainer;
class UnkeyedDecodingContainer;

namespace detail {
template <typename T> T decodeFrom(const JSONValue& value, const JSONDecodingOptions& options, const PathStep& at);
template <typename T> T decodeFrom(ParsedValue value, const JSONDecodingOptions& options, const PathStep& at);
struct DecoderAccess;
} // namespace detail

/// Reads one value: a record asks it for a keyed `container()`, a list for an `unkeyedContainer()`, a single value
/// uses `decode<T>()`. Carries the decoder's options and the coding path of the value; it refers to the document,
/// which must outlive it and every container taken from it.
///
/// `JSONDecoder` reads the parse of the text in place; a decoder made from a `JSONValue` reads that value. Either way
/// the rules and the errors are the same.
class Decoder {
public:
    Decoder(const JSONValue& value, const JSONDecodingOptions& options, CodingPath path = {});
    Decoder(detail::ParsedValue value, const JSONDecodingOptions& options, CodingPath path = {});

    /// The object this value must be: null fails with value-not-found, another kind with type mismatch.
    [[nodiscard]] KeyedDecodingContainer container() const;
    [[nodiscard]] UnkeyedDecodingContainer unkeyedContainer() const;
    template <typename T> [[nodiscard]] T decode() const {
        if (value_) {
            return detail::decodeFrom<T>(*value_, *options_, detail::PathStep::self(path_));
        }
        return detail::decodeFrom<T>(parsed_, *options_, detail::PathStep::self(path_));
    }
    [[nodiscard]] bool decodeNil() const noexcept { return value_ ? value_->isNull() : parsed_.isNull(); }

    /// The value; read in place, it is built on the first call.
    [[nodiscard]] const JSONValue& value() const;
    [[nodiscard]] const JSONDecodingOptions& options() const noexcept { return *options_; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }

    /// Errors at this value's path, for records with rules of their own.
    [[nodiscard]] DecodingError dataCorruptedError(std::string debugDescription) const;
    [[nodiscard]] DecodingError typeMismatchError(std::string typeName, std::string debugDescription) const;

private:
    friend struct detail::DecoderAccess;

    [[nodiscard]] JSONValue::Kind kind() const noexcept { return value_ ? value_->kind() : parsed_.kind(); }

    /// Null when reading the parse in place.
    const JSONValue* value_;
    detail::ParsedValue parsed_;
    const JSONDecodingOptions* options_;
    CodingPath path_;
    mutable std::shared_ptr<const JSONValue> built_;
};

/// The members of an object being read, looked up by exact key; keys that are not asked for are ignored.
class KeyedDecodingContainer {
public:
    KeyedDecodingContainer(const JSONObject& object, const JSONDecodingOptions& options, CodingPath path);
    KeyedDecodingContainer(detail::ParsedValue object, const JSONDecodingOptions& options, CodingPath path);

    [[nodiscard]] bool contains(std::string_view key) const noexcept {
        return object_ ? object_->contains(key) : parsed_.find(key).exists();
    }

    /// A missing key fails with key-not-found and null with value-not-found; for an optional `T` both read as absent.
    template <typename T> [[nodiscard]] T decode(std::string_view key) const {
        if (object_) {
            const JSONValue* value = object_->find(key);
            if (!value) {
                return missing<T>(key);
            }
            return detail::decodeFrom<T>(*value, *options_, step(key));
        }
        const detail::ParsedValue value = parsed_.find(key);
        if (!value.exists()) {
            return missing<T>(key);
        }
        return detail::decodeFrom<T>(value, *options_, step(key));
    }
    /// Absent when the key is missing or null.
    template <typename T> [[nodiscard]] std::optional<T> decodeIfPresent(std::string_view key) const {
        if (object_) {
            const JSONValue* value = object_->find(key);
            if (!value || value->isNull()) {
                return std::nullopt;
            }
            return detail::decodeFrom<T>(*value, *options_, step(key));
        }
        const detail::ParsedValue value = parsed_.find(key);
        if (!value.exists() || value.isNull()) {
            return std::nullopt;
        }
        return detail::decodeFrom<T>(value, *options_, step(key));
    }
    /// True when the key is missing or null.
    [[nodiscard]] bool decodeNil(std::string_view key) const noexcept;

    [[nodiscard]] KeyedDecodingContainer nestedContainer(std::string_view key) const;
    [[nodiscard]] UnkeyedDecodingContainer nestedUnkeyedContainer(std::string_view key) const;
    /// A decoder for the value under `key`; a missing key fails with key-not-found.
    [[nodiscard]] Decoder decoder(std::string_view key) const;

    [[nodiscard]] std::vector<std::string> allKeys() const;
    /// The object; read in place, it is built on the first call.
    [[nodiscard]] const JSONObject& object() const;
    [[nodiscard]] const JSONDecodingOptions& options() const noexcept { return *options_; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }

    /// A data-corrupted error at the path of `key`.
    [[nodiscard]] DecodingError dataCorruptedError(std::string_view key, std::string debugDescription) const;

private:
    [[nodiscard]] detail::PathStep step(std::string_view key) const { return detail::PathStep::keyed(path_, key); }
    template <typename T> [[nodiscard]] T missing(std::string_view key) const {
        if constexpr (detail::IsOptional<T>::value) {
            return std::nullopt;
        } else {
            throw DecodingError::keyNotFound(path_, key);
        }
    }

    /// Null when reading the parse in place.
    const JSONObject* object_;
    detail::ParsedValue parsed_;
    const JSONDecodingOptions* options_;
    CodingPath path_;
    mutable std::shared_ptr<const JSONValue> built_;
};

/// The elements of an array being read, in order.
class UnkeyedDecodingContainer {
public:
    UnkeyedDecodingContainer(const JSONArray& array, const JSONDecodingOptions& options, CodingPath path);
    UnkeyedDecodingContainer(detail::ParsedValue array, const JSONDecodingOptions& options, CodingPath path);

    [[nodiscard]] std::size_t count() const noexcept { return count_; }
    [[nodiscard]] bool isAtEnd() const noexcept { return index_ >= count_; }
    [[nodiscard]] std::size_t currentIndex() const noexcept { return index_; }

    /// Reads the next element; past the end fails with value-not-found.
    template <typename T> [[nodiscard]] T decode() {
        checkNotAtEnd(detail::typeName<T>());
        if (array_) {
            const JSONValue& value = (*array_)[index_];
            return detail::decodeFrom<T>(value, *options_, detail::PathStep::indexed(path_, index_++));
        }
        const detail::ParsedValue value = advance();
        return detail::decodeFrom<T>(value, *options_, detail::PathStep::indexed(path_, index_++));
    }
    /// Consumes the next element when it is null.
    [[nodiscard]] bool decodeNil();

    [[nodiscard]] KeyedDecodingContainer nestedContainer();
    [[nodiscard]] UnkeyedDecodingContainer nestedUnkeyedContainer();
    [[nodiscard]] Decoder decoder();

    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }

private:
    void checkNotAtEnd(std::string_view typeName) const;
    /// The element at the cursor, which moves on to the next one.
    detail::ParsedValue advance() noexcept {
        const detail::ParsedValue current = cursor_;
        cursor_ = cursor_.next();
        return current;
    }

    /// Null when reading the parse in place.
    const JSONArray* array_;
    /// The array and the element at `index_`, when reading the parse in place.
    detail::ParsedValue parsed_;
    detail::ParsedValue cursor_;
    std::size_t count_;
    const JSONDecodingOptions* options_;
    CodingPath path_;
    std::size_t index_ = 0;
};

namespace detail {

/// "null", "a number", "a string", ... as the errors name what they found.
[[nodiscard]] std::string_view describeKind(const JSONValue& value);
[[nodiscard]] std::string_view describeKind(JSONValue::Kind kind);
/// "Expected to decode <typeName> but found <kind> instead.", the text of a type mismatch.
[[nodiscard]] std::string typeMismatchDescription(std::string_view typeName, const JSONValue& found);
[[nodiscard]] std::string typeMismatchDescription(std::string_view typeName, JSONValue::Kind found);
[[nodiscard]] DecodingError mismatch(const JSONValue& found, std::string_view typeName, const PathStep& at);
[[nodiscard]] DecodingError numberDoesNotFit(const JSONValue& found, std::string_view typeName, const PathStep& at);
[[nodiscard]] DecodingError invalidRawValue(std::string_view text, const PathStep& at);

/// What the decoding reads, a `JSONValue` or a value of the parse, seen alike.
[[nodiscard]] inline std::optional<std::string_view> textOf(const JSONValue& value) noexcept {
    if (const JSONText* text = value.stringValue()) {
        return *text;
    }
    return std::nullopt;
}
[[nodiscard]] inline std::optional<std::string_view> textOf(const ParsedValue& value) noexcept {
    return value.stringValue();
}
/// The value as errors describe it; a value of the parse is built only for the error.
[[nodiscard]] inline const JSONValue& found(const JSONValue& value) noexcept {
    return value;
}
[[nodiscard]] inline JSONValue found(const ParsedValue& value) {
    return value.materialize();
}

template <typename T, typename Source>
T decodeFromSource(const Source& value, const JSONDecodingOptions& options, const PathStep& at) {
    constexpr bool parsed = std::is_same_v<Source, ParsedValue>;
    if constexpr (std::is_same_v<T, JSONValue>) {
        if constexpr (parsed) {
            return value.materialize();
        } else {
            return value;
        }
    } else if constexpr (IsOptional<T>::value) {
        if (value.isNull()) {
            return std::nullopt;
        }
        return decodeFrom<typename T::value_type>(value, options, at);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto flag = value.boolValue()) {
            return *flag;
        }
        throw mismatch(found(value), typeName<T>(), at);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const auto text = textOf(value)) {
            return std::string(*text);
        }
        throw mismatch(found(value), typeName<T>(), at);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.kind() != JSONValue::Kind::integer && value.kind() != JSONValue::Kind::number) {
            throw mismatch(found(value), typeName<T>(), at);
        }
        const double number = *value.doubleValue();
        if constexpr (std::is_same_v<T, float>) {
            // Refuse only what rounds to infinity as a float: the shortest digits of the largest float, as the
            // writer puts them, lie just above its exact value.
            if (std::isfinite(number) && std::fabs(number) >= 0x1.ffffffp127) {
                throw numberDoesNotFit(found(value), typeName<T>(), at);
            }
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
        if (value.kind() != JSONValue::Kind::integer && value.kind() != JSONValue::Kind::number) {
            throw mismatch(found(value), typeName<T>(), at);
        }
        const auto integer = value.intValue();
        if (!integer || !std::in_range<T>(*integer)) {
            throw numberDoesNotFit(found(value), typeName<T>(), at);
        }
        return static_cast<T>(*integer);
    } else if constexpr (RawTextEnumeration<T>) {
        const auto text = textOf(value);
        if (!text) {
            throw mismatch(found(value), "String", at);
        }
        if (auto result = fromRawValue<T>(*text)) {
            return *result;
        }
        throw invalidRawValue(*text, at);
    } else if constexpr (IsVector<T>::value) {
        if (value.kind() != JSONValue::Kind::array) {
            throw mismatch(found(value), typeName<T>(), at);
        }
        const CodingPath path = at.resolve();
        T result;
        if constexpr (parsed) {
            result.reserve(value.count());
            std::size_t index = 0;
            for (ParsedValue element = value.first(); !value.isEnd(element); element = element.next()) {
                result.push_back(decodeFrom<typename T::value_type>(element, options, PathStep::indexed(path, index)));
                ++index;
            }
        } else {
            const JSONArray& array = *value.arrayValue();
            result.reserve(array.size());
            for (std::size_t index = 0; index < array.size(); ++index) {
                result.push_back(
                    decodeFrom<typename T::value_type>(array[index], options, PathStep::indexed(path, index)));
            }
        }
        return result;
    } else if constexpr (IsStringMap<T>::value) {
        if (value.kind() != JSONValue::Kind::object) {
            throw mismatch(found(value), typeName<T>(), at);
        }
        const CodingPath path = at.resolve();
        T result;
        if constexpr (parsed) {
            for (const ParsedMember& member : value.members()) {
                result.emplace(std::string(member.key), decodeFrom<typename T::mapped_type>(
                                                            member.value, options, PathStep::keyed(path, member.key)));
            }
        } else {
            for (const auto& [key, element] : *value.objectValue()) {
                result.emplace(key, decodeFrom<typename T::mapped_type>(element, options, PathStep::keyed(path, key)));
            }
        }
        return result;
    } else if constexpr (Decodable<T>) {
        return Coding<T>::decode(Decoder(value, options, at.resolve()));
    } else {
        static_assert(alwaysFalse<T>,
                      "the type has no JSON coding: give it static decode(const Decoder&) or specialise Coding");
    }
}

template <typename T> T decodeFrom(const JSONValue& value, const JSONDecodingOptions& options, const PathStep& at) {
    return decodeFromSource<T>(value, options, at);
}

template <typename T> T decodeFrom(ParsedValue value, const JSONDecodingOptions& options, const PathStep& at) {
    return decodeFromSource<T>(value, options, at);
}

} // namespace detail

} // namespace Platform::Foundation
