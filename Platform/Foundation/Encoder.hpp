#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/CodingPath.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace Platform::Foundation {

class KeyedEncodingContainer;
class UnkeyedEncodingContainer;

namespace detail {

/// Where a value is being written: a key or a position below `parent`, or `parent` itself. The path is built only
/// when an error or a nested coder needs it.
struct PathStep {
    enum class Form { self, key, index };

    const CodingPath* parent;
    std::string_view key;
    std::size_t index;
    Form form;

    static PathStep self(const CodingPath& parent) { return PathStep{&parent, {}, 0, Form::self}; }
    static PathStep keyed(const CodingPath& parent, std::string_view key) {
        return PathStep{&parent, key, 0, Form::key};
    }
    static PathStep indexed(const CodingPath& parent, std::size_t index) {
        return PathStep{&parent, {}, index, Form::index};
    }

    [[nodiscard]] CodingPath resolve() const {
        switch (form) {
        case Form::key:
            return parent->appending(key);
        case Form::index:
            return parent->appending(index);
        case Form::self:
            break;
        }
        return *parent;
    }
};

template <typename T>
void encodeInto(JSONValue& slot, const T& value, const JSONEncodingOptions& options, const PathStep& at);

} // namespace detail

/// Writes one value: a record asks it for a keyed `container()`, a list for an `unkeyedContainer()`, a single value
/// uses `encode(value)`. Carries the encoder's options and the coding path of the value.
class Encoder {
public:
    Encoder(JSONValue& target, const JSONEncodingOptions& options, CodingPath path = {});

    /// The object this value is written as; asking twice gives the same object.
    KeyedEncodingContainer container();
    UnkeyedEncodingContainer unkeyedContainer();
    /// Writes the value as a single value (a record whose JSON form is one string, number, ...).
    template <typename T> void encode(const T& value) {
        detail::encodeInto(*target_, value, *options_, detail::PathStep::self(path_));
    }
    void encodeNil() { *target_ = JSONValue(); }

    [[nodiscard]] const JSONEncodingOptions& options() const noexcept { return *options_; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }
    /// An error for a value that cannot be written, at this value's path.
    [[nodiscard]] EncodingError invalidValueError(std::string debugDescription) const;

private:
    JSONValue* target_;
    const JSONEncodingOptions* options_;
    CodingPath path_;
};

/// The members of an object being written, in the order they are encoded.
class KeyedEncodingContainer {
public:
    KeyedEncodingContainer(JSONObject& object, const JSONEncodingOptions& options, CodingPath path);

    /// An absent optional is written as null; records leave absent fields out with `encodeIfPresent`.
    template <typename T> void encode(std::string_view key, const T& value) {
        detail::encodeInto(object_->slot(key), value, *options_, detail::PathStep::keyed(path_, key));
    }
    /// Writes nothing for an absent value.
    template <typename T> void encodeIfPresent(std::string_view key, const std::optional<T>& value) {
        if (value) {
            encode(key, *value);
        }
    }
    void encodeNil(std::string_view key) { object_->slot(key) = JSONValue(); }

    [[nodiscard]] KeyedEncodingContainer nestedContainer(std::string_view key);
    [[nodiscard]] UnkeyedEncodingContainer nestedUnkeyedContainer(std::string_view key);
    /// An encoder for the value under `key`, for types that write through an `Encoder`. Use it before writing the
    /// next key: a new key may move the members, and with them the value it writes to.
    [[nodiscard]] Encoder encoder(std::string_view key);

    [[nodiscard]] const JSONEncodingOptions& options() const noexcept { return *options_; }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }

private:
    JSONObject* object_;
    const JSONEncodingOptions* options_;
    CodingPath path_;
};

/// The elements of an array being written, in order.
class UnkeyedEncodingContainer {
public:
    UnkeyedEncodingContainer(JSONArray& array, const JSONEncodingOptions& options, CodingPath path);

    template <typename T> void encode(const T& value) {
        const std::size_t index = array_->size();
        array_->emplace_back();
        detail::encodeInto(array_->back(), value, *options_, detail::PathStep::indexed(path_, index));
    }
    void encodeNil() { array_->emplace_back(); }

    [[nodiscard]] KeyedEncodingContainer nestedContainer();
    [[nodiscard]] UnkeyedEncodingContainer nestedUnkeyedContainer();

    [[nodiscard]] std::size_t count() const noexcept { return array_->size(); }
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return path_; }

private:
    JSONArray* array_;
    const JSONEncodingOptions* options_;
    CodingPath path_;
};

namespace detail {

[[noreturn]] void throwInvalidValue(const PathStep& at, std::string debugDescription);

template <typename T>
void encodeInto(JSONValue& slot, const T& value, const JSONEncodingOptions& options, const PathStep& at) {
    if constexpr (std::is_same_v<T, JSONValue>) {
        slot = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        slot = JSONValue(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view text = value;
        if (!isValidUTF8(text)) {
            throwInvalidValue(at, "Unable to encode text that is not valid UTF-8.");
        }
        slot = JSONValue(text);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            throwInvalidValue(at, "Unable to encode a NaN or infinite number in JSON.");
        }
        if constexpr (std::is_same_v<T, float>) {
            slot = JSONValue(value);
        } else {
            slot = JSONValue(static_cast<double>(value));
        }
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                throwInvalidValue(at, "Unable to encode an integer above the signed 64-bit range.");
            }
        }
        slot = JSONValue(static_cast<std::int64_t>(value));
    } else if constexpr (RawTextEnumeration<T>) {
        slot = JSONValue(rawValue(value));
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            encodeInto(slot, *value, options, at);
        } else {
            slot = JSONValue();
        }
    } else if constexpr (IsVector<T>::value) {
        const CodingPath path = at.resolve();
        JSONArray array;
        array.reserve(value.size());
        for (std::size_t index = 0; index < value.size(); ++index) {
            array.emplace_back();
            encodeInto(array.back(), value[index], options, PathStep::indexed(path, index));
        }
        slot = JSONValue(std::move(array));
    } else if constexpr (IsStringMap<T>::value) {
        const CodingPath path = at.resolve();
        JSONObject object;
        object.reserve(value.size());
        for (const auto& [key, element] : value) {
            encodeInto(object.slot(key), element, options, PathStep::keyed(path, key));
        }
        slot = JSONValue(std::move(object));
    } else if constexpr (Encodable<T>) {
        slot = JSONValue(JSONObject());
        Encoder encoder(slot, options, at.resolve());
        Coding<T>::encode(encoder, value);
    } else {
        static_assert(alwaysFalse<T>, "the type has no JSON coding: give it encode(Encoder&) or specialise Coding");
    }
}

} // namespace detail

} // namespace Platform::Foundation
