/*
 * Walks a JSON document for decoding, either over a built JSONValue tree or over the parse in
 * place. A null pointer to the tree marks the second mode, and the methods that touch the data
 * branch on it so that both modes give the same results and errors. A Decoder checks the kind of
 * its value and hands out a keyed or unkeyed container; a container in turn makes a Decoder for
 * each nested value, with the coding path extended by its key or index. The detail functions at
 * the end word the errors that the decoding templates throw.
 */
#include <Platform/Foundation/Decoder.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

namespace Platform::Foundation {

Decoder::Decoder(const JSONValue& value, const JSONDecodingOptions& options, CodingPath path)
    : value_(&value), options_(&options), path_(std::move(path)) {}

Decoder::Decoder(detail::ParsedValue value, const JSONDecodingOptions& options, CodingPath path)
    : value_(nullptr), parsed_(value), options_(&options), path_(std::move(path)) {}

// In place, the tree is built once and kept in built_, which later copies of this decoder share.
// The returned reference then lives only as long as some decoder holds that tree, whereas in the
// other mode it points into the caller's document.
const JSONValue& Decoder::value() const {
    if (value_) {
        return *value_;
    }
    if (!built_) {
        built_ = std::make_shared<const JSONValue>(parsed_.materialize());
    }
    return *built_;
}

// Null is told apart from other wrong kinds, so a caller can distinguish an absent value from one
// of the wrong shape. The container gets the document, the options and a copy of the path, and
// keeps no link to this decoder.
KeyedDecodingContainer Decoder::container() const {
    const JSONValue::Kind found = kind();
    if (found == JSONValue::Kind::object) {
        return value_ ? KeyedDecodingContainer(*value_->objectValue(), *options_, path_)
                      : KeyedDecodingContainer(parsed_, *options_, path_);
    }
    if (found == JSONValue::Kind::null) {
        throw DecodingError::valueNotFound(path_, "Dictionary",
                                           "Cannot get keyed decoding container -- found null value instead.");
    }
    throw DecodingError::typeMismatch(path_, "Dictionary", detail::typeMismatchDescription("Dictionary", found));
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() const {
    const JSONValue::Kind found = kind();
    if (found == JSONValue::Kind::array) {
        return value_ ? UnkeyedDecodingContainer(*value_->arrayValue(), *options_, path_)
                      : UnkeyedDecodingContainer(parsed_, *options_, path_);
    }
    if (found == JSONValue::Kind::null) {
        throw DecodingError::valueNotFound(path_, "Array",
                                           "Cannot get unkeyed decoding container -- found null value instead.");
    }
    throw DecodingError::typeMismatch(path_, "Array", detail::typeMismatchDescription("Array", found));
}

// Returns the error without throwing it; the caller writes the throw.
DecodingError Decoder::dataCorruptedError(std::string debugDescription) const {
    return DecodingError::dataCorrupted(path_, std::move(debugDescription));
}

DecodingError Decoder::typeMismatchError(std::string typeName, std::string debugDescription) const {
    return DecodingError::typeMismatch(path_, std::move(typeName), std::move(debugDescription));
}

KeyedDecodingContainer::KeyedDecodingContainer(const JSONObject& object, const JSONDecodingOptions& options,
                                               CodingPath path)
    : object_(&object), options_(&options), path_(std::move(path)) {}

KeyedDecodingContainer::KeyedDecodingContainer(detail::ParsedValue object, const JSONDecodingOptions& options,
                                               CodingPath path)
    : object_(nullptr), parsed_(object), options_(&options), path_(std::move(path)) {}

// A missing key and a null are not told apart here; contains() does that.
bool KeyedDecodingContainer::decodeNil(std::string_view key) const noexcept {
    if (object_) {
        const JSONValue* value = object_->find(key);
        return !value || value->isNull();
    }
    const detail::ParsedValue value = parsed_.find(key);
    return !value.exists() || value.isNull();
}

// The decoder is a temporary, which is fine because the container refers to the underlying
// document and options and owns its path.
KeyedDecodingContainer KeyedDecodingContainer::nestedContainer(std::string_view key) const {
    return decoder(key).container();
}

UnkeyedDecodingContainer KeyedDecodingContainer::nestedUnkeyedContainer(std::string_view key) const {
    return decoder(key).unkeyedContainer();
}

// The error for a missing key carries the path of this object and names the key separately; only a
// decoder for a value that was found gets the key appended to its path.
Decoder KeyedDecodingContainer::decoder(std::string_view key) const {
    if (object_) {
        const JSONValue* value = object_->find(key);
        if (!value) {
            throw DecodingError::keyNotFound(path_, key);
        }
        return Decoder(*value, *options_, path_.appending(key));
    }
    const detail::ParsedValue value = parsed_.find(key);
    if (!value.exists()) {
        throw DecodingError::keyNotFound(path_, key);
    }
    return Decoder(value, *options_, path_.appending(key));
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const {
    std::vector<std::string> keys;
    if (object_) {
        keys.reserve(object_->size());
        for (const auto& member : *object_) {
            keys.push_back(member.first);
        }
        return keys;
    }
    const auto members = parsed_.members();
    keys.reserve(members.size());
    for (const auto& member : members) {
        keys.emplace_back(member.key);
    }
    return keys;
}

// Dereferencing objectValue() relies on the container standing on an object, which
// Decoder::container() checks before making one. In place, the reference lasts as long as a
// container sharing built_.
const JSONObject& KeyedDecodingContainer::object() const {
    if (object_) {
        return *object_;
    }
    if (!built_) {
        built_ = std::make_shared<const JSONValue>(parsed_.materialize());
    }
    return *built_->objectValue();
}

// The key is not looked up, so this also works for a member that is missing.
DecodingError KeyedDecodingContainer::dataCorruptedError(std::string_view key, std::string debugDescription) const {
    return DecodingError::dataCorrupted(path_.appending(key), std::move(debugDescription));
}

UnkeyedDecodingContainer::UnkeyedDecodingContainer(const JSONArray& array, const JSONDecodingOptions& options,
                                                   CodingPath path)
    : array_(&array), count_(array.size()), options_(&options), path_(std::move(path)) {}

// Elements in place are reached by stepping from one to the next, so cursor_ must stay on the
// element numbered index_. advance() moves only the cursor; each caller raises index_ itself.
UnkeyedDecodingContainer::UnkeyedDecodingContainer(detail::ParsedValue array, const JSONDecodingOptions& options,
                                                   CodingPath path)
    : array_(nullptr), parsed_(array), cursor_(array.first()), count_(array.count()), options_(&options),
      path_(std::move(path)) {}

// The path ends in the index that was asked for: a third read from a two-element array reports
// index 2.
void UnkeyedDecodingContainer::checkNotAtEnd(std::string_view typeName) const {
    if (isAtEnd()) {
        throw DecodingError::valueNotFound(path_.appending(index_), std::string(typeName),
                                           "Unkeyed container is at end.");
    }
}

// False means either the end or an element that is not null, and in both cases nothing is
// consumed, so the next decode still sees that element.
bool UnkeyedDecodingContainer::decodeNil() {
    if (isAtEnd()) {
        return false;
    }
    if (array_) {
        if ((*array_)[index_].isNull()) {
            ++index_;
            return true;
        }
        return false;
    }
    if (cursor_.isNull()) {
        (void)advance();
        ++index_;
        return true;
    }
    return false;
}

// The element is consumed even if it turns out not to be an object, since decoder() moves on
// before container() checks the kind.
KeyedDecodingContainer UnkeyedDecodingContainer::nestedContainer() {
    return decoder().container();
}

UnkeyedDecodingContainer UnkeyedDecodingContainer::nestedUnkeyedContainer() {
    return decoder().unkeyedContainer();
}

Decoder UnkeyedDecodingContainer::decoder() {
    checkNotAtEnd("value");
    // The old index is kept for the lookup and the path, so the first call reads and reports
    // element 0 and leaves index_ at 1.
    const std::size_t index = index_++;
    if (array_) {
        return Decoder((*array_)[index], *options_, path_.appending(index));
    }
    return Decoder(advance(), *options_, path_.appending(index));
}

namespace detail {

std::string_view describeKind(const JSONValue& value) {
    return describeKind(value.kind());
}

std::string_view describeKind(JSONValue::Kind kind) {
    switch (kind) {
    case JSONValue::Kind::null:
        return "null";
    case JSONValue::Kind::boolean:
        return "a Boolean";
    // Both numeric kinds read the same in messages, as JSON itself has one number type.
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
    return typeMismatchDescription(typeName, found.kind());
}

std::string typeMismatchDescription(std::string_view typeName, JSONValue::Kind found) {
    return "Expected to decode " + std::string(typeName) + " but found " + std::string(describeKind(found)) +
           " instead.";
}

// Null becomes value-not-found and any other kind a type mismatch, matching the container errors.
// Optional targets accept null earlier, in decodeFromSource, so a null that arrives from there was
// meant for a type that requires a value.
DecodingError mismatch(const JSONValue& found, std::string_view typeName, const PathStep& at) {
    if (found.isNull()) {
        return DecodingError::valueNotFound(at.resolve(), std::string(typeName),
                                            "Expected " + std::string(typeName) + " value but found null instead.");
    }
    return DecodingError::typeMismatch(at.resolve(), std::string(typeName), typeMismatchDescription(typeName, found));
}

DecodingError numberDoesNotFit(const JSONValue& found, std::string_view typeName, const PathStep& at) {
    std::string number;
    // The writer can refuse the number with an EncodingError. Catching it here keeps the caller's
    // failure a DecodingError, with a word in place of the digits. Reading 300 as an 8-bit
    // unsigned integer, by contrast, shows <300>.
    try {
        number = JSONWriter::write(found);
    } catch (const EncodingError&) {
        number = "non-finite";
    }
    return DecodingError::dataCorrupted(at.resolve(), "Parsed JSON number <" + number + "> does not fit in " +
                                                          std::string(typeName) + ".");
}

// Data-corrupted rather than type mismatch, because the value was a string as expected and only
// its text matches no enumerator.
DecodingError invalidRawValue(std::string_view text, const PathStep& at) {
    return DecodingError::dataCorrupted(at.resolve(),
                                        "Cannot initialize from invalid raw value \"" + std::string(text) + "\".");
}

} // namespace detail

} // namespace Platform::Foundation
