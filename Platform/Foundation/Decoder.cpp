#include <Platform/Foundation/Decoder.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace Platform::Foundation {

Decoder::Decoder(const JSONValue& value, const JSONDecodingOptions& options, CodingPath path)
    : value_(&value), options_(&options), path_(std::move(path)) {}

KeyedDecodingContainer Decoder::container() const {
    if (const JSONObject* object = value_->objectValue()) {
        return KeyedDecodingContainer(*object, *options_, path_);
    }
    if (value_->isNull()) {
        throw DecodingError::valueNotFound(path_, "Dictionary",
                                           "Cannot get keyed decoding container -- found null value instead.");
    }
    throw DecodingError::typeMismatch(path_, "Dictionary", detail::typeMismatchDescription("Dictionary", *value_));
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() const {
    if (const JSONArray* array = value_->arrayValue()) {
        return UnkeyedDecodingContainer(*array, *options_, path_);
    }
    if (value_->isNull()) {
        throw DecodingError::valueNotFound(path_, "Array",
                                           "Cannot get unkeyed decoding container -- found null value instead.");
    }
    throw DecodingError::typeMismatch(path_, "Array", detail::typeMismatchDescription("Array", *value_));
}

DecodingError Decoder::dataCorruptedError(std::string debugDescription) const {
    return DecodingError::dataCorrupted(path_, std::move(debugDescription));
}

DecodingError Decoder::typeMismatchError(std::string typeName, std::string debugDescription) const {
    return DecodingError::typeMismatch(path_, std::move(typeName), std::move(debugDescription));
}

KeyedDecodingContainer::KeyedDecodingContainer(const JSONObject& object, const JSONDecodingOptions& options,
                                               CodingPath path)
    : object_(&object), options_(&options), path_(std::move(path)) {}

bool KeyedDecodingContainer::decodeNil(std::string_view key) const noexcept {
    const JSONValue* value = object_->find(key);
    return !value || value->isNull();
}

KeyedDecodingContainer KeyedDecodingContainer::nestedContainer(std::string_view key) const {
    return decoder(key).container();
}

UnkeyedDecodingContainer KeyedDecodingContainer::nestedUnkeyedContainer(std::string_view key) const {
    return decoder(key).unkeyedContainer();
}

Decoder KeyedDecodingContainer::decoder(std::string_view key) const {
    const JSONValue* value = object_->find(key);
    if (!value) {
        throw DecodingError::keyNotFound(path_, key);
    }
    return Decoder(*value, *options_, path_.appending(key));
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(object_->size());
    for (const auto& member : *object_) {
        keys.push_back(member.first);
    }
    return keys;
}

DecodingError KeyedDecodingContainer::dataCorruptedError(std::string_view key, std::string debugDescription) const {
    return DecodingError::dataCorrupted(path_.appending(key), std::move(debugDescription));
}

UnkeyedDecodingContainer::UnkeyedDecodingContainer(const JSONArray& array, const JSONDecodingOptions& options,
                                                   CodingPath path)
    : array_(&array), options_(&options), path_(std::move(path)) {}

const JSONValue& UnkeyedDecodingContainer::next(std::string_view typeName) const {
    if (isAtEnd()) {
        throw DecodingError::valueNotFound(path_.appending(index_), std::string(typeName),
                                           "Unkeyed container is at end.");
    }
    return (*array_)[index_];
}

bool UnkeyedDecodingContainer::decodeNil() {
    if (!isAtEnd() && (*array_)[index_].isNull()) {
        ++index_;
        return true;
    }
    return false;
}

KeyedDecodingContainer UnkeyedDecodingContainer::nestedContainer() {
    return decoder().container();
}

UnkeyedDecodingContainer UnkeyedDecodingContainer::nestedUnkeyedContainer() {
    return decoder().unkeyedContainer();
}

Decoder UnkeyedDecodingContainer::decoder() {
    const JSONValue& value = next("value");
    const std::size_t index = index_++;
    return Decoder(value, *options_, path_.appending(index));
}

namespace detail {

std::string_view describeKind(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return "null";
    case JSONValue::Kind::boolean:
        return "a Boolean";
    case JSONValue::Kind::integer:
    case JSONValue::Kind::number:
        return "a number";
    case JSONValue::Kind::string:
        return "a string";
    case JSONValue::Kind::array:
        return "an array";
    case JSONValue::Kind::object:
        return "an object";
    }
    return "a value";
}

std::string typeMismatchDescription(std::string_view typeName, const JSONValue& found) {
    return "Expected to decode " + std::string(typeName) + " but found " + std::string(describeKind(found)) +
           " instead.";
}

DecodingError mismatch(const JSONValue& found, std::string_view typeName, const PathStep& at) {
    if (found.isNull()) {
        return DecodingError::valueNotFound(at.resolve(), std::string(typeName),
                                            "Expected " + std::string(typeName) + " value but found null instead.");
    }
    return DecodingError::typeMismatch(at.resolve(), std::string(typeName), typeMismatchDescription(typeName, found));
}

DecodingError numberDoesNotFit(const JSONValue& found, std::string_view typeName, const PathStep& at) {
    std::string number;
    try {
        number = JSONWriter::write(found);
    } catch (const EncodingError&) {
        number = "non-finite";
    }
    return DecodingError::dataCorrupted(at.resolve(), "Parsed JSON number <" + number + "> does not fit in " +
                                                          std::string(typeName) + ".");
}

DecodingError invalidRawValue(std::string_view text, const PathStep& at) {
    return DecodingError::dataCorrupted(at.resolve(),
                                        "Cannot initialize from invalid raw value \"" + std::string(text) + "\".");
}

} // namespace detail

} // namespace Platform::Foundation
