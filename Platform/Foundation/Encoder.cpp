/*
 * Writes values into a JSON tree in place. An Encoder turns its target into an object or array and
 * returns a container over it; containers in turn give out encoders and nested containers for
 * their members, with the path extended by the key or index. They point to the target and the
 * options, so both must outlive them, while each has its own path.
 */
#include <Platform/Foundation/Encoder.hpp>

namespace Platform::Foundation {

Encoder::Encoder(JSONValue& target, const JSONEncodingOptions& options, CodingPath path)
    : target_(&target), options_(&options), path_(std::move(path)) {}

KeyedEncodingContainer Encoder::container() {
    // An object already there keeps its members, so a second call adds to it; any other value is
    // replaced.
    if (!target_->objectValue()) {
        *target_ = JSONValue(JSONObject());
    }
    return KeyedEncodingContainer(*target_->objectValue(), *options_, path_);
}

UnkeyedEncodingContainer Encoder::unkeyedContainer() {
    if (!target_->arrayValue()) {
        *target_ = JSONValue(JSONArray());
    }
    return UnkeyedEncodingContainer(*target_->arrayValue(), *options_, path_);
}

EncodingError Encoder::invalidValueError(std::string debugDescription) const {
    return EncodingError::invalidValue(path_, std::move(debugDescription));
}

KeyedEncodingContainer::KeyedEncodingContainer(JSONObject& object, const JSONEncodingOptions& options, CodingPath path)
    : object_(&object), options_(&options), path_(std::move(path)) {}

KeyedEncodingContainer KeyedEncodingContainer::nestedContainer(std::string_view key) {
    return encoder(key).container();
}

UnkeyedEncodingContainer KeyedEncodingContainer::nestedUnkeyedContainer(std::string_view key) {
    return encoder(key).unkeyedContainer();
}

Encoder KeyedEncodingContainer::encoder(std::string_view key) {
    return Encoder(object_->slot(key), *options_, path_.appending(key));
}

UnkeyedEncodingContainer::UnkeyedEncodingContainer(JSONArray& array, const JSONEncodingOptions& options,
                                                   CodingPath path)
    : array_(&array), options_(&options), path_(std::move(path)) {}

KeyedEncodingContainer UnkeyedEncodingContainer::nestedContainer() {
    // Read before the append, the size is the new element's position: 2 when two elements exist.
    const std::size_t index = array_->size();
    array_->emplace_back(JSONObject());
    // The result points into the last element. Finish with it before adding another, as growth may
    // move the elements.
    return KeyedEncodingContainer(*array_->back().objectValue(), *options_, path_.appending(index));
}

UnkeyedEncodingContainer UnkeyedEncodingContainer::nestedUnkeyedContainer() {
    const std::size_t index = array_->size();
    array_->emplace_back(JSONArray());
    return UnkeyedEncodingContainer(*array_->back().arrayValue(), *options_, path_.appending(index));
}

namespace detail {

// The error gets a path of its own, so it does not depend on the parent that `at` points to.
void throwInvalidValue(const PathStep& at, std::string debugDescription) {
    throw EncodingError::invalidValue(at.resolve(), std::move(debugDescription));
}

} // namespace detail

} // namespace Platform::Foundation
